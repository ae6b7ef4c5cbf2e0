#include "platform/DesktopHostActivity.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/FolderPath.h"
#include "platform/Log.h"

namespace {

std::string newDeviceId() {
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

bool isDeviceId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The writable folder's files are named by their full path (the white look of a potion is the
// folder followed by its name) and looked up with the folder in front again only when relative:
// a relative folder would be put in front twice and nothing written there would be found.
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty()) {
        return folder;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute.lexically_normal().string();
}

}  // namespace

DesktopHostActivity::DesktopHostActivity(std::string userFilesDir)
    : userFilesDir_(withTrailingSlash(absoluteFolder(userFilesDir))) {
    std::error_code error;
    std::filesystem::create_directories(userFilesDir_, error);
    if (error) {
        Log::print("Unable to create the user directory %s: %s", userFilesDir_.c_str(),
                   error.message().c_str());
    }
    deviceId_ = loadOrCreateDeviceId();
}

std::string DesktopHostActivity::defaultUserFilesDir() {
    if (const char* dir = std::getenv("VIALORA_DATA_DIR"); dir && *dir) {
        return withTrailingSlash(dir);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return withTrailingSlash(xdg) + "vialora/";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withTrailingSlash(home) + ".local/share/vialora/";
    }
    return "vialora-data/";
}

void DesktopHostActivity::setScreenSize(int width, int height) {
    shortSide_ = std::min(width, height);
    longSide_ = std::max(width, height);
}

std::string DesktopHostActivity::getAppVersion() const {
    return VIALORA_VERSION;
}

// The id is made once per installation and kept, so the game server sees one device across runs.
std::string DesktopHostActivity::loadOrCreateDeviceId() const {
    const std::string path = userFilesDir_ + "device_id";
    std::string stored;
    if (std::ifstream in(path); in >> stored && isDeviceId(stored)) {
        return stored;
    }
    const std::string id = newDeviceId();
    std::ofstream out(path, std::ios::trunc);
    if (!(out << id << '\n')) {
        Log::print("Unable to store the device id in %s", path.c_str());
    }
    return id;
}
