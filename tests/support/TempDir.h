#pragma once

#include <string>

/// A fresh directory under the system's temporary directory, removed with everything in it
/// when the object goes. path() ends with '/'.
class TempDir {
public:
    TempDir();
    ~TempDir();

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
