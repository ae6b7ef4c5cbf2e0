/*
 * Finds files by name and reads them whole. An absolute name is checked as it stands; a relative
 * one is looked up in the writable folder, then in the search paths in the order they were added,
 * so a written file hides another of the same name.
 */
#include "engine/files/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FolderPath.h"
#include "platform/Log.h"

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // With an error_code, a path that cannot be examined gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void FileUtils::addSearchPath(std::string folder) {
    // The trailing slash lets the lookup join folder and name by plain concatenation.
    searchPaths_.push_back(withTrailingSlash(std::move(folder)));
}

void FileUtils::setWritablePath(std::string folder) {
    writablePath_ = withTrailingSlash(std::move(folder));
    std::error_code error;
    std::filesystem::create_directories(writablePath_, error);
    if (error) {
        Log::print("Unable to create the writable folder %s: %s", writablePath_.c_str(),
                   error.message().c_str());
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (name.front() == '/') {
        return isRegularFile(name) ? name : "";
    }
    // Without the empty check, an unset writable folder would make the name resolve against the
    // working directory.
    if (!writablePath_.empty() && isRegularFile(writablePath_ + name)) {
        return writablePath_ + name;
    }
    for (const std::string& folder : searchPaths_) {
        if (isRegularFile(folder + name)) {
            return folder + name;
        }
    }
    return "";
}

std::optional<std::string> FileUtils::readFile(const std::string& name) {
    const std::string path = fullPathForFilename(name);
    std::ifstream file(path, std::ios::binary);
    // Nullopt means not found or not opened; an empty file gives an empty string.
    if (path.empty() || !file) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}
