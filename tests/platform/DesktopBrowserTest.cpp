/*
 * Checks that web addresses reach an external opener program unchanged and that other addresses
 * are refused. The fixture writes a small shell script to act as the opener; openURL starts it,
 * and argumentsReceived reads back what it was given. Refusals and failed starts are checked
 * through the captured log.
 */
#include "platform/DesktopBrowser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

class DesktopBrowserTest : public ::testing::Test {
protected:
    // An opener that writes the arguments it was given, one a line.
    void SetUp() override {
        // The quoted "$@" keeps each argument whole, so an address split in two would show up as
        // two lines.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > " << dir.path()
                              << "args\n";
        chmod(opener.c_str(), 0755);
    }

    std::string argumentsReceived() {
        // The opener is a separate process that may still be running when openURL returns, so its
        // file is polled for about two seconds.
        for (int i = 0; i < 200; ++i) {
            std::ifstream in(dir.path() + "args");
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!all.empty()) {
                return all;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    TempDir dir;
    std::string opener = dir.path() + "opener";
    LogCapture log;
};

TEST_F(DesktopBrowserTest, HandsTheAddressOverAsOneArgumentWithoutAShell) {
    // The characters $( ; | and ` would run commands or split the line if a shell ever saw this
    // address.
    const std::string url = "https://vialora.example.com/a?b=1&c=$(id);d|e`f`";
    EXPECT_TRUE(DesktopBrowser(opener).openURL(url));
    EXPECT_EQ(argumentsReceived(), url + "\n");
}

TEST_F(DesktopBrowserTest, RefusesEverythingButWebAddresses) {
    const DesktopBrowser browser(opener);
    // The leading dash matters because an opener could read "-new-window" as an option. The others
    // have a different scheme, no host, or a space or line break inside.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "-new-window",
                            "http://", "https://a b", "http://a\nb", ""}) {
        EXPECT_FALSE(browser.openURL(url)) << url;
    }
    EXPECT_TRUE(log.containsPrefix("openURL refused 'file:///etc/passwd'"));
    EXPECT_TRUE(DesktopBrowser::isWebAddress("HTTP://Vialora.example.com"));
}

TEST_F(DesktopBrowserTest, AMissingOpenerIsLogged) {
    EXPECT_FALSE(DesktopBrowser(dir.path() + "no-such-opener").openURL("https://vialora.example.com"));
    EXPECT_TRUE(log.containsPrefix("openURL: unable to start"));
}

}  // namespace
