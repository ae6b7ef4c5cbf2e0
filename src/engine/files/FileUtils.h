#pragma once

#include <optional>
#include <string>
#include <vector>

/// Where the game's files are: asset folders searched in order, and one writable folder for
/// what the game makes at run time (derived images). Names are resolved to full paths the way
/// a mature engine does: an absolute path stands as it is; a relative one is looked up in the
/// writable folder, then in each asset folder.
///
///     files.addSearchPath("/usr/share/vialora/assets/");
///     auto level = files.readFile("Levels/12.xml");
class FileUtils {
public:
    /// Adds an asset folder (a trailing '/' is added when missing).
    void addSearchPath(std::string folder);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    /// The writable folder, created if missing; it always ends with '/'.
    void setWritablePath(std::string folder);
    const std::string& getWritablePath() const { return writablePath_; }

    /// The first existing file for the name; empty when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    /// The whole file, or nothing when it cannot be found or read.
    std::optional<std::string> readFile(const std::string& name) const;

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};
