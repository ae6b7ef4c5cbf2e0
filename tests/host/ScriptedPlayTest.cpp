// Whole levels played by a script through the real game, headless, as a player would: taps and
// drags at window pixels. What the save holds afterwards is what the player keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "LogCapture.h"
#include "ScriptedGame.h"
#include "SqlRows.h"
#include "state/CGameData.h"

namespace {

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

class ScriptedPlay : public ScriptedGame {
protected:
    std::string save() const { return dir.path() + "data/pellwick.db"; }
    int stored(const std::string& name) const {
        return sqlInt(save(), "select value from var where name = '" + name + "'");
    }

    LogCapture quiet;
};

// The tutorial makes the first swap; four more of the player's win level 1. Its result comes
// up with the stars of the play, and Next (the green button right of the middle) opens level 2.
TEST_F(ScriptedPlay, TheFirstLevelIsWonAfterItsTutorialAndNextOpensTheSecond) {
    std::string script;
    double time = 12.5;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    script += "36 tap 363 627\n";
    script += "40 quit\n";
    ASSERT_EQ(play(1, script), 0);

    EXPECT_GE(sqlInt(save(), "select stars from level where id = 1"), 1);
    EXPECT_EQ(stored("level1_attempts"), 1);
    EXPECT_EQ(stored("level1_wins"), 1);
    EXPECT_EQ(stored("failedinarow"), 0);
    EXPECT_EQ(sqlInt(save(), "select count(*) from level_stat where number = 1"), 1);
    EXPECT_EQ(sqlInt(save(), "select count(*) from event where type = 'level completed'"), 1);
    EXPECT_FALSE(GameData.GetLevel(2).locked);
    EXPECT_GE(GameData.lastStars, 1);
    EXPECT_EQ(GameData.currentLevel, 2);
    EXPECT_EQ(GameData.movesLeft, 25);  // level 2's limit: its attempt has begun
    EXPECT_EQ(GameData.tokens, 5);      // a completed level costs nothing
}

// Level 2 paused before any move: the music slider dragged to the middle, then Restart, which
// starts again at once and stores the volume the player chose.
TEST_F(ScriptedPlay, AVolumeChosenOnThePausePanelIsKeptByARestart) {
    ASSERT_EQ(play(2,
                   "6.0 tap 470 888\n"
                   "6.5 down 380 405\n6.6 move 320 405\n6.7 move 275 405\n6.8 up 275 405\n"
                   "7.5 tap 360 678\n"
                   "10.0 quit\n"),
              0);
    const float chosen = GameData.musicVolume;
    EXPECT_GT(chosen, 0.2f);
    EXPECT_LT(chosen, 0.8f);
    EXPECT_EQ(sqlInt(save(), "select cast(value * 10 + 0.5 as int) from var where name = 'music_volume'"),
              static_cast<int>(chosen * 10 + 0.5f));
    EXPECT_EQ(GameData.tokens, 5);  // no move was made: the restart is free
    const auto lines = quiet.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("level high score", 0) == 0; }),
              2);  // the attempt and the one that replaced it
    EXPECT_EQ(stored("level2_attempts"), -1);
    EXPECT_EQ(GameData.currentLevel, 2);
    EXPECT_TRUE(GameData.musicOn);
}

// The player's way in: the title, the map, a tap on level 1's button (at 270, 169 from the bottom
// in the map's node tree), the level won after its tutorial, and back on the map with level 2
// open next to it.
TEST_F(ScriptedPlay, TheMapOpensLevelOneAndTakesThePlayerBackAfterTheWin) {
    const std::string level = dir.path() + "level.json";
    const std::string map = dir.path() + "map.json";
    // Level 1's button, then Play on its start popup.
    std::string script = "3.0 tap 270 791\n4.0 tap 270 625\n5.0 dump-tree " + level + "\n";
    double time = 15.0;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    // The result popup's close button leads back to the map.
    script += std::to_string(time + 4.5) + " tap 470 296\n";
    script += std::to_string(time + 6.5) + " dump-tree " + map + "\n" + std::to_string(time + 6.5) + " quit\n";
    ASSERT_EQ(play(0, script), 0);

    const auto text = [](const std::string& file) {
        std::stringstream read;
        read << std::ifstream(file).rdbuf();
        return read.str();
    };
    EXPECT_NE(text(level).find("\"type\":\"LevelScene\""), std::string::npos);
    EXPECT_NE(text(map).find("\"type\":\"MapScene\""), std::string::npos);
    EXPECT_GE(sqlInt(save(), "select stars from level where id = 1"), 1);
    EXPECT_EQ(stored("last_level_played"), 1);
    EXPECT_FALSE(GameData.GetLevel(2).locked);
}

// Level 41 runs out of its 44 seconds; the failure bubble's close button costs one token.
TEST_F(ScriptedPlay, AFailedLevelLeftByItsBubbleCostsOneToken) {
    ASSERT_EQ(play(41, "52.0 tap 436 314\n54.0 quit\n"), 0);
    EXPECT_EQ(stored("tokens"), 4);
    EXPECT_EQ(stored("failedinarow"), 1);
    EXPECT_EQ(sqlInt(save(), "select count(*) from event where type = 'level failed'"), 1);
    EXPECT_EQ(sqlInt(save(), "select count(*) from level"), 0);
}

}  // namespace
