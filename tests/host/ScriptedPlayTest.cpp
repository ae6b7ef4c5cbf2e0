// Whole levels played by a script through the real game, headless, as a player would: taps and
// drags at window pixels. What the save holds afterwards is what the player keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "host/DesktopHost.h"
#include "screens/SplashScene.h"
#include "state/CGameData.h"

namespace {

int queryInt(const std::string& database, const std::string& query) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open(database.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The centre of board cell (x, y) in window pixels from the top-left, on the 540 x 960 window
// (cells of 56 pixels, the board's lower-left corner 18 pixels in and 228 up).
std::string cellPoint(int x, int y) {
    return std::to_string(18 + 56 * (x - 1) + 28) + " " + std::to_string(960 - (228 + 56 * (y - 1) + 28));
}

// A drag from one cell to its neighbour, starting at `time`.
std::string drag(double time, int x1, int y1, int x2, int y2) {
    std::ostringstream out;
    out << time << " down " << cellPoint(x1, y1) << "\n"
        << time + 0.05 << " move " << cellPoint(x2, y2) << "\n"
        << time + 0.15 << " up " << cellPoint(x2, y2) << "\n";
    return out.str();
}

class ScriptedPlay : public ::testing::Test {
protected:
    ScriptedPlay() { setenv("VIALORA_SERVER_URL", "http://127.0.0.1:9/", 1); }  // nobody answers there
    ~ScriptedPlay() override { unsetenv("VIALORA_SERVER_URL"); }

    int play(int level, const std::string& script) {
        const std::string file = dir.path() + "script.txt";
        std::ofstream(file) << script;
        HostOptions options;
        options.headless = true;
        options.seed = 1;
        options.level = level;
        options.dataDir = dir.path() + "data";
        options.script = file;
        return DesktopHost(options, [level] { return SplashScene::sceneOpeningLevel(level); }).run();
    }

    std::string save() const { return dir.path() + "data/pellwick.db"; }
    int stored(const std::string& name) const {
        return queryInt(save(), "select value from var where name = '" + name + "'");
    }

    TempDir dir;
    LogCapture quiet;
};

// The tutorial makes the first swap; four more of the player's win level 1.
TEST_F(ScriptedPlay, TheFirstLevelIsWonAfterItsTutorial) {
    std::string script;
    double time = 12.5;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    script += std::to_string(time + 4) + " quit\n";
    ASSERT_EQ(play(1, script), 0);

    EXPECT_GE(queryInt(save(), "select stars from level where id = 1"), 1);
    EXPECT_EQ(stored("level1_attempts"), 1);
    EXPECT_EQ(stored("level1_wins"), 1);
    EXPECT_EQ(stored("failedinarow"), 0);
    EXPECT_EQ(queryInt(save(), "select count(*) from level_stat where number = 1"), 1);
    EXPECT_EQ(queryInt(save(), "select count(*) from event where type = 'level completed'"), 1);
    EXPECT_FALSE(GameData.GetLevel(2).locked);
}

// The player's way in: the title, the map, a tap on level 1's button (at 270, 169 from the bottom
// in the map's node tree), the level won after its tutorial, and back on the map with level 2
// open next to it.
TEST_F(ScriptedPlay, TheMapOpensLevelOneAndTakesThePlayerBackAfterTheWin) {
    const std::string level = dir.path() + "level.json";
    const std::string map = dir.path() + "map.json";
    std::string script = "3.0 tap 270 791\n4.0 dump-tree " + level + "\n";
    double time = 13.5;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    script += std::to_string(time + 12) + " dump-tree " + map + "\n" + std::to_string(time + 12) + " quit\n";
    ASSERT_EQ(play(0, script), 0);

    const auto text = [](const std::string& file) {
        std::stringstream read;
        read << std::ifstream(file).rdbuf();
        return read.str();
    };
    EXPECT_NE(text(level).find("\"type\":\"LevelScene\""), std::string::npos);
    EXPECT_NE(text(map).find("\"type\":\"MapScene\""), std::string::npos);
    EXPECT_GE(queryInt(save(), "select stars from level where id = 1"), 1);
    EXPECT_EQ(stored("last_level_played"), 1);
    EXPECT_FALSE(GameData.GetLevel(2).locked);
}

// Level 41 runs out of its 44 seconds; the failure bubble's close button costs one token.
TEST_F(ScriptedPlay, AFailedLevelLeftByItsBubbleCostsOneToken) {
    ASSERT_EQ(play(41, "52.0 tap 436 314\n54.0 quit\n"), 0);
    EXPECT_EQ(stored("tokens"), 4);
    EXPECT_EQ(stored("failedinarow"), 1);
    EXPECT_EQ(queryInt(save(), "select count(*) from event where type = 'level failed'"), 1);
    EXPECT_EQ(queryInt(save(), "select count(*) from level"), 0);
}

}  // namespace
