#pragma once

#include <string>

/// A folder path ready to have file names appended: with a trailing slash. An empty path stays
/// empty rather than becoming the root folder.
inline std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}
