/*
 * Follows the running executable's link to find the installed assets, accepting them only if they
 * hold a Levels folder; any failure falls back to the build's folder.
 */
#include "host/AssetsFolder.h"

#include <filesystem>
#include <system_error>

std::string defaultAssetsFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path() / VIALORA_INSTALLED_ASSETS_FROM_BIN;
        if (std::filesystem::is_directory(installed / "Levels", error)) {
            return installed.lexically_normal().string() + "/";
        }
    }
    return VIALORA_ASSETS_DIR;
}
