#pragma once

#include <optional>
#include <string>

/// Reads asset files (bitmap font descriptions) for the engine; the host resolves the path.
class FileSource {
public:
    virtual ~FileSource() = default;

    /// The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
};
