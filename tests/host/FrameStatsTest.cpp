// What a frame costs, as the game itself counts it (--frame-stats): the level during play and the
// map stay within a few draw submissions per frame, however many potions and bubbles they show.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "host/DesktopHost.h"
#include "screens/SplashScene.h"

namespace {

constexpr int kMostDrawsPerFrame = 60;

struct StatsLine {
    double t = 0;
    int frames = 0;
    double draws = 0;
    double quads = 0;
    double mainMs = 0;
    int maxDraws = 0;
};

std::vector<StatsLine> readStats(const std::string& file) {
    static const std::regex line(
        R"(\{"t":([0-9.]+),"frames":(\d+),"draws":([0-9.]+),"quads":([0-9.]+),"mainMs":([0-9.]+),"maxDraws":(\d+)\})");
    std::vector<StatsLine> lines;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, line)) << text;
        if (!m.empty()) {
            lines.push_back({std::stod(m[1]), std::stoi(m[2]), std::stod(m[3]), std::stod(m[4]),
                             std::stod(m[5]), std::stoi(m[6])});
        }
    }
    return lines;
}

class FrameStats : public ::testing::Test {
protected:
    FrameStats() { setenv("VIALORA_SERVER_URL", "http://127.0.0.1:9/", 1); }  // nobody answers there
    ~FrameStats() override { unsetenv("VIALORA_SERVER_URL"); }

    // Runs the game headless from the title (level 0: onto the map) with the script, and answers
    // the frame statistics it wrote.
    std::vector<StatsLine> run(int level, const std::string& script) {
        const std::string file = dir.path() + "script.txt";
        std::ofstream(file) << script;
        HostOptions options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = dir.path() + "data";
        options.script = file;
        options.frameStats = dir.path() + "stats.jsonl";
        EXPECT_EQ(DesktopHost(options, [level] { return SplashScene::sceneOpeningLevel(level); }).run(), 0);
        return readStats(options.frameStats);
    }

    TempDir dir;
    LogCapture quiet;
};

// Level 50 (holes, a full board of potions in their bubbles) while swaps play out, from the title on.
TEST_F(FrameStats, TheLevelScreenDrawsInAFewSubmissionsPerFrameDuringPlay) {
    std::string script;
    for (double time = 6.0; time < 12.0; time += 1.5) {
        script += std::to_string(time) + " down 270 500\n" + std::to_string(time + 0.05) + " move 326 500\n" +
                  std::to_string(time + 0.15) + " up 326 500\n";
    }
    script += "13 quit\n";
    const std::vector<StatsLine> lines = run(50, script);

    ASSERT_FALSE(lines.empty());
    int frames = 0;
    double mostQuads = 0;
    for (const StatsLine& line : lines) {
        frames += line.frames;
        mostQuads = std::max(mostQuads, line.quads);
        EXPECT_LE(line.maxDraws, kMostDrawsPerFrame) << "at " << line.t << " s";
        EXPECT_LE(line.draws, line.maxDraws);
        EXPECT_GE(line.mainMs, 0.0);
    }
    EXPECT_NEAR(frames, 13 * 60, 2) << "every frame of the run is counted";
    EXPECT_GT(mostQuads, 500) << "the board was drawn";
}

TEST_F(FrameStats, TheMapDrawsInAFewSubmissionsPerFrame) {
    const std::vector<StatsLine> lines = run(0, "6 quit\n");
    ASSERT_FALSE(lines.empty());
    for (const StatsLine& line : lines) {
        EXPECT_LE(line.maxDraws, kMostDrawsPerFrame) << "at " << line.t << " s";
    }
}

}  // namespace
