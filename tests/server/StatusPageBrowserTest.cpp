// The status page in a real headless Chromium: the table cells as the browser parsed them, and a
// screenshot kept in the build folder for people to look at.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "ServerFixture.h"
#include "online/ServerRequests.h"

namespace {

// Posts a small known set of statistics to the server and checks what a real Chromium makes of the
// page, once per storage backend. One browser run dumps the parsed DOM, from which regular
// expressions pick the cells of one level's row; a second run writes a PNG. The posts have to come
// before the browser runs, because the expected cells are worked out from them. Both runs use the
// same profile folder inside the fixture's temporary directory.
const char* const kChromium = "/usr/bin/chromium";

/// Runs headless Chromium on the address with the extra switches; its standard output.
std::string chromium(const std::string& url, const std::string& switches, const std::string& profileDir) {
    // The switches stay unquoted so that the shell splits them into several arguments. The address
    // is in single quotes to reach the browser in one piece.
    const std::string command = std::string(kChromium) +
                                " --headless --no-sandbox --disable-gpu --user-data-dir=" + profileDir + " " +
                                switches + " '" + url + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t got = 0;
    // A pipe that could not be opened is null and gives an empty string, which the caller's checks
    // then report.
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    if (pipe) {
        // Waits for the command to end, so its files are written before the caller looks at them.
        pclose(pipe);
    }
    return output;
}

/// The text of each cell of the table row with this level, as the browser's DOM holds them.
std::vector<std::string> levelCells(const std::string& dom, int level) {
    // The quote after the number keeps level 3 from matching level 30. A dot does not match a line
    // break, so the row has to stand on one line of the DOM.
    const std::regex row("<tr data-level=\"" + std::to_string(level) + "\">(.*?)</tr>");
    std::smatch found;
    std::vector<std::string> cells;
    if (std::regex_search(dom, found, row)) {
        // The iterators below point into this string, so it must be a named copy that outlives the
        // loop.
        const std::string cellsText = found[1].str();
        const std::regex cell("<td>(.*?)</td>");
        for (auto it = std::sregex_iterator(cellsText.begin(), cellsText.end(), cell);
             it != std::sregex_iterator(); ++it) {
            cells.push_back((*it)[1].str());
        }
    }
    return cells;
}

class StatusPageInABrowser : public ServerFixture {};

TEST_P(StatusPageInABrowser, ShowsTheKnownRowsAndIsKeptAsAScreenshot) {
    if (access(kChromium, X_OK) != 0) {
        GTEST_SKIP()
            << "Chromium is not installed (Debian's chromium package): the status page is not looked at";
    }
    // Level 3: attempts 4 and 6 on two devices, one win each; scores 1000, 2000, 4000; stars 1, 2, 3.
    const std::tuple<const char*, const char*, const char*, const char*> rowsOfLevel3[] = {
        {"phone", "4", "1000", "1"}, {"tablet", "5", "2000", "2"}, {"tablet", "6", "4000", "3"}};
    for (const auto& [device, attempts, score, stars] : rowsOfLevel3) {
        ASSERT_TRUE(postData(server->url() + "insert-level-stat.php", {{"attempts", attempts},
                                                                       {"device_id", device},
                                                                       {"number", "3"},
                                                                       {"score", score},
                                                                       {"stars", stars},
                                                                       {"time", "42.000000"},
                                                                       {"version", "1"},
                                                                       {"wins", "1"}}));
    }
    for (int level = 1; level <= 12; ++level) {
        // Level 3 is sent as 40, so that row 3 holds the three uploads above and no others.
        ASSERT_TRUE(postData(server->url() + "insert-level-stat.php",
                             {{"attempts", std::to_string(level % 4 + 1)},
                              {"device_id", "phone"},
                              {"number", std::to_string(level == 3 ? 40 : level)},
                              {"score", "1500"},
                              {"stars", std::to_string(level % 4)},
                              {"time", "60.000000"},
                              {"version", "1"},
                              {"wins", "1"}}));
    }
    // Three events, each its own: a second copy of one would be taken for a retried upload.
    int eventTime = 0;
    for (const char* type : {"level failed", "level completed", "level failed"}) {
        ASSERT_TRUE(postData(server->url() + "insert-event.php", {{"data", "{}\n"},
                                                                  {"device_id", "phone"},
                                                                  {"time", std::to_string(++eventTime)},
                                                                  {"type", type},
                                                                  {"version", "1"}}));
    }
    ASSERT_TRUE(postData(server->url() + "insert-test-device.php", {{"device_id", "tester-phone"}}));

    const std::string dom = chromium(server->url(), "--dump-dom", dir.path() + "profile");
    // Attempts are the highest per device, 4 + 6 = 10, and wins 1 + 1 = 2, hence 20.0%. The score
    // is the middle one, 2000, where a mean would be 2333. No upload had 0 stars, and 1, 2 and 3
    // stars have a third each.
    EXPECT_EQ(levelCells(dom, 3),
              (std::vector<std::string>{"3", "10", "2", "20.0%", "2000", "0.0%", "33.3%", "33.3%", "33.3%"}))
        << dom.substr(0, 2000);
    EXPECT_NE(dom.find("<td>tester-phone</td>"), std::string::npos);
    EXPECT_NE(dom.find("<svg id=\"win-rate-plot\""), std::string::npos);

    const std::string folder = VIALORA_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    // The backend is part of the name, so the second run does not overwrite the first one's
    // picture.
    const std::string shot = folder + "/status-page-" + GetParam() + ".png";
    // A picture left from an earlier run would otherwise pass the size check below.
    std::filesystem::remove(shot);
    chromium(server->url(), "--window-size=1000,1400 --screenshot=" + shot, dir.path() + "profile");
    // file_size() throws for a missing file, so a missing one is counted as 0 bytes and fails the
    // check.
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0, 10'000u) << shot;
}

INSTANTIATE_TEST_SUITE_P(Storage, StatusPageInABrowser, ::testing::Values("sqlite", "postgresql"),
                         backendName);

}  // namespace
