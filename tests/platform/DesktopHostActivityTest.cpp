/*
 * Checks the desktop host's user directory, its stored device id, the screen sizes it reports and
 * how the default directory is chosen. Each host works in a temporary directory, so state that
 * outlives one host can be seen by the next.
 */
#include "platform/DesktopHostActivity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace {

TEST(DesktopHostActivity, CreatesTheUserDirectoryAndKeepsOneDeviceId) {
    TempDir dir;
    const std::string userDir = dir.path() + "nested/vialora";
    std::string firstId;
    {
        // The first host is gone before the second is made, so the same id can come only from the
        // directory.
        DesktopHostActivity host(userDir);
        EXPECT_EQ(host.getUserFilesDir(), userDir + "/");
        EXPECT_TRUE(std::filesystem::is_directory(userDir));
        firstId = host.getDeviceId();
        EXPECT_EQ(firstId.size(), 32u);
    }
    DesktopHostActivity again(userDir);
    EXPECT_EQ(again.getDeviceId(), firstId);
}

TEST(DesktopHostActivity, ReplacesADamagedDeviceIdFile) {
    TempDir dir;
    std::ofstream(dir.path() + "device_id") << "not an id";
    DesktopHostActivity host(dir.path());
    EXPECT_EQ(host.getDeviceId().size(), 32u);
    // A damaged file is replaced by a new 32-character id instead of being handed out.
    EXPECT_NE(host.getDeviceId(), "not an id");
}

TEST(DesktopHostActivity, ReportsBothOrientationsOfTheScreen) {
    TempDir dir;
    DesktopHostActivity host(dir.path());
    // Portrait swaps the two sides: 1280 by 720 reads as 720 by 1280.
    host.setScreenSize(1280, 720);
    EXPECT_EQ(host.getPortraitWidth(), 720);
    EXPECT_EQ(host.getPortraitHeight(), 1280);
    EXPECT_EQ(host.getLandscapeWidth(), 1280);
    EXPECT_EQ(host.getLandscapeHeight(), 720);
}

TEST(DesktopHostActivity, DefaultDirectoryFollowsTheEnvironment) {
    setenv("VIALORA_DATA_DIR", "/srv/save", 1);
    EXPECT_EQ(DesktopHostActivity::defaultUserFilesDir(), "/srv/save/");
    // Removed so that XDG_DATA_HOME decides alone. That one gets "vialora/" appended, while
    // VIALORA_DATA_DIR is used as it is, with a closing slash.
    unsetenv("VIALORA_DATA_DIR");
    setenv("XDG_DATA_HOME", "/home/p/.data", 1);
    EXPECT_EQ(DesktopHostActivity::defaultUserFilesDir(), "/home/p/.data/vialora/");
}

}  // namespace
