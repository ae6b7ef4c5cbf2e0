#pragma once

#include <optional>
#include <string>

/// The game's files as the engine and the game reach them: asset names resolved to full paths,
/// whole files read, and the writable folder for what is made at run time.
class FileSource {
public:
    virtual ~FileSource() = default;

    /// The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    /// The full path of an existing file, or empty when there is none.
    virtual std::string fullPathForFilename(const std::string& name) const = 0;
    /// The folder for files made at run time; ends with '/'.
    virtual const std::string& getWritablePath() const = 0;
};
