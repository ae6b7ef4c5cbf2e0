#pragma once

#include <functional>
#include <optional>
#include <string>

class CGrid;

/// Reads a level file ("Levels/%d.xml") into a board, GameData's level-run fields (limits,
/// target score, goals) and the count of goal kinds. The caller resets the level-run fields
/// first. Files are read through a replaceable function, so the engine can supply its own.
///
///     LevelFileReader reader;
///     int goalKinds = 0;
///     reader.load("Levels/12.xml", grid, goalKinds);
class LevelFileReader {
public:
    /// Gives the whole content of a file, or nothing when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

    /// Reads from the local file system.
    LevelFileReader();
    explicit LevelFileReader(FileReader readFile);

    /// False when the file cannot be read or parsed; then nothing is changed. A malformed
    /// element is logged (file, element, problem) and skipped; the rest is still read.
    bool load(const std::string& path, CGrid& grid, int& goalKinds) const;

    static std::optional<std::string> readFromDisk(const std::string& path);

private:
    FileReader readFile_;
};
