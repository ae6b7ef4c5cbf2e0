/*
 * Exercises how Settings combines three sources of a value, the default handed to get, a file of
 * key = value lines and the environment, and how it writes chosen keys back to a file. The tests
 * build a small file in a temporary directory, load it and compare what get returns, or the file's
 * whole text after storing. Log output is captured where a bad line or a failed write has to be
 * reported.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

TEST(Settings, FileOverridesDefaultsAndEnvironmentOverridesFile) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadFile opens it.
    std::ofstream(dir.path() + "vialora.conf") << "# deployment\n"
                                                  "server_url = http://games.test/\n"
                                                  "\n"
                                                  "request_key=abcdefgh  # shared with the server\n";
    // The variable is the key in capitals behind VIALORA_. The last argument makes setenv replace
    // a value the test run may already have.
    setenv("VIALORA_REQUEST_KEY", "12345678", 1);

    Settings settings;
    settings.loadFile(dir.path() + "vialora.conf");
    settings.loadEnvironment({"server_url", "request_key", "seed"});
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run. The checks below still expect its value, which loadEnvironment has to have taken over.
    unsetenv("VIALORA_REQUEST_KEY");

    EXPECT_EQ(settings.get("server_url", "default"), "http://games.test/");
    EXPECT_EQ(settings.get("request_key", "default"), "12345678");
    EXPECT_EQ(settings.get("seed", "none"), "none");
}

TEST(Settings, MalformedLinesAreLoggedWithoutTheirValues) {
    TempDir dir;
    std::ofstream(dir.path() + "vialora.conf") << "request_key = s3cr3t!!\njust some words\n= orphan\n";
    LogCapture log;
    Settings settings;
    settings.loadFile(dir.path() + "vialora.conf");

    EXPECT_EQ(settings.get("request_key", ""), "s3cr3t!!");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("line 2"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("line 3"), std::string::npos);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
    }
}

TEST(Settings, OnlyAHashAtTheStartOrAfterABlankStartsAComment) {
    TempDir dir;
    // The hashes in abc#def and /#top follow other characters and stay in the value. The ones
    // after a space or a tab cut the value there, and the blank before them goes too.
    std::ofstream(dir.path() + "vialora.conf") << "request_key = abc#def\n"
                                                  "social_page_url = https://x.test/#top # the page\n"
                                                  "#seed = 4\n"
                                                  "  # seed = 5\n"
                                                  "server_url = http://a.test/\t# tab before it\n";
    Settings settings;
    settings.loadFile(dir.path() + "vialora.conf");
    EXPECT_EQ(settings.get("request_key", ""), "abc#def");
    EXPECT_EQ(settings.get("social_page_url", ""), "https://x.test/#top");
    EXPECT_EQ(settings.get("seed", "none"), "none");
    EXPECT_EQ(settings.get("server_url", ""), "http://a.test/");
}

TEST(Settings, AMissingFileChangesNothing) {
    Settings settings;
    settings.loadFile("/nonexistent/vialora.conf");
    EXPECT_EQ(settings.get("server_url", "fallback"), "fallback");
}

}  // namespace

namespace {

// Reads the file with its line breaks intact; a file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// window_width stands twice in the file and both lines change to 800, window_height is not there
// yet and is appended, and request_key is loaded but not in the list of keys to store.
TEST(Settings, StoringKeepsOtherLinesAndCommentsAndReplacesOnlyTheKeysGiven) {
    TempDir dir;
    const std::string path = dir.path() + "vialora.conf";
    std::ofstream(path) << "# deployment\n"
                           "server_url = http://games.test/  # ours\n"
                           "window_width = 400\n"
                           "\n"
                           "window_width = 500\n";
    setenv("VIALORA_REQUEST_KEY", "12345678", 1);
    Settings settings;
    settings.loadFile(path);
    settings.loadEnvironment({"request_key"});
    unsetenv("VIALORA_REQUEST_KEY");
    settings.set("window_width", "800");
    settings.set("window_height", "900");

    ASSERT_TRUE(settings.storeInFile(path, {"window_width", "window_height"}));
    EXPECT_EQ(fileText(path),
              "# deployment\n"
              "server_url = http://games.test/  # ours\n"
              "window_width = 800\n"
              "\n"
              "window_width = 800\n"
              "window_height = 900\n");  // the secret from the environment stays out
    Settings read;
    read.loadFile(path);
    EXPECT_EQ(read.get("window_width", ""), "800");
    EXPECT_EQ(read.get("window_height", ""), "900");
}

TEST(Settings, AFileThatCannotBeWrittenIsLoggedAndLeftAsItWas) {
    TempDir dir;
    Settings settings;
    settings.set("window_width", "800");
    LogCapture log;
    // The folder "missing" is never created, so the file cannot be opened for writing and
    // storeInFile has to return false.
    EXPECT_FALSE(settings.storeInFile(dir.path() + "missing/vialora.conf", {"window_width"}));
    EXPECT_TRUE(log.containsPrefix("Settings: " + dir.path() + "missing/vialora.conf could not be written"));
}

}  // namespace
