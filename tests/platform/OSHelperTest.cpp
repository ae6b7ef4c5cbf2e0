/*
 * Checks how OSHelper turns the host activity's answers into a database path and screen sizes. A
 * fake host supplies the values simply by being alive, and without one the helper falls back to
 * empty strings and zero sizes.
 */
#include "platform/OSHelper.h"

#include <gtest/gtest.h>

#include "FakeHostActivity.h"
#include "LogCapture.h"

namespace {

struct DatabasePathCase {
    const char* userFilesDir;
    const char* expected;
};

class DatabasePath : public ::testing::TestWithParam<DatabasePathCase> {};

// Text after the last slash is cut, so "/data/vialora/files.db" loses its file name. Without a
// slash the text stays whole: "relative" is not cut down to nothing.
TEST_P(DatabasePath, KeepsTheTextUpToTheLastSlash) {
    FakeHostActivity host(GetParam().userFilesDir);
    EXPECT_EQ(OSHelper::getDatabasePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(UserFilesDirs, DatabasePath,
                         ::testing::Values(DatabasePathCase{"/data/vialora/", "/data/vialora/"},
                                           DatabasePathCase{"/data/vialora/files.db", "/data/vialora/"},
                                           DatabasePathCase{"relative", "relative"},
                                           DatabasePathCase{"", ""}));

TEST(OSHelper, AnswersLikeMissingHostMethodsWithoutAHost) {
    LogCapture log;
    EXPECT_EQ(OSHelper::getDatabasePath(), "");
    EXPECT_EQ(OSHelper::getDeviceId(), "");
    const Size portrait = OSHelper::getPortraitSize();
    EXPECT_EQ(portrait, Size(0, 0));
    EXPECT_TRUE(log.contains("width...0"));
    EXPECT_TRUE(log.contains("height...0"));
}

TEST(OSHelper, LogsTheSizesItReads) {
    FakeHostActivity host("/tmp/");
    // The order is portrait width and height, then landscape width and height.
    host.setSizes(720, 1280, 1280, 720);
    LogCapture log;
    EXPECT_EQ(OSHelper::getLandscapeSize(), Size(1280, 720));
    // Compares the complete log, so reading one orientation must write exactly these two lines.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"width...1280", "height...720"}));
}

}  // namespace
