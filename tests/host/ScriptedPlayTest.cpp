// Whole levels played by a script through the real game, headless, as a player would: taps and
// drags at window pixels. What the save holds afterwards is what the player keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "NodeTreeFile.h"
#include "ScriptedPlay.h"
#include "SqlRows.h"
#include "level/LevelSceneTags.h"
#include "map/MapScene.h"
#include "online/JsonText.h"
#include "screens/CreditsScene.h"
#include "state/CGameData.h"

namespace {

// The scene's own child with this tag; null when there is none.
Json::Value childWithTag(const Json::Value& scene, int tag) {
    for (const Json::Value& child : scene["children"]) {
        if (child["tag"].asInt() == tag) {
            return child;
        }
    }
    return Json::Value();
}

// The player makes the swap the tutorial shows, and four more win level 1. Its result comes up
// with the stars of the play, and Next (the green button right of the middle) opens level 2.
TEST_F(ScriptedPlay, TheFirstLevelIsWonAfterItsTutorialAndNextOpensTheSecond) {
    std::string script = drag(10.0, 4, 5, 5, 5);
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

// Level 1's hand shows the swap and waits: no move is made for the player.
TEST_F(ScriptedPlay, TheTutorialMakesNoMoveForThePlayer) {
    ASSERT_EQ(play(1, "20 quit\n"), 0);
    const auto lines = movesLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("{\"move\":0,", 0), 0u) << lines[0];
    EXPECT_EQ(GameData.movesLeft, 25);
}

// While the hand shows, another swap (one that would match) is ignored; the taught swap is the
// first counted move, and the player's.
TEST_F(ScriptedPlay, TheTutorialTakesOnlyTheTaughtSwap) {
    ASSERT_EQ(play(1, drag(9.0, 3, 9, 4, 9) + "9.5 tap " + cellPoint(1, 1) + "\n" + drag(10.5, 4, 5, 5, 5) +
                          "14 quit\n"),
              0);
    const auto lines = movesLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("{\"move\":1,\"swap\":[4,5,5,5],\"matched\":true,", 0), 0u) << lines[1];
    EXPECT_EQ(GameData.movesLeft, 24);
}

// The tutorial's band lies clear of the potions to swap and of every panel, in both turns.
TEST_F(ScriptedPlay, TheTutorialBandCoversNeitherTheTaughtCellsNorThePanels) {
    const std::string portrait = dir.path() + "portrait.json";
    const std::string landscape = dir.path() + "landscape.json";
    ASSERT_EQ(
        play(1, "6.0 dump-tree " + portrait + "\n6.1 rotate\n6.5 dump-tree " + landscape + "\n7 quit\n"), 0);

    const auto box = [](const Json::Value& node) {
        return std::array{node["x"].asFloat(), node["y"].asFloat(), node["x"].asFloat() + node["w"].asFloat(),
                          node["y"].asFloat() + node["h"].asFloat()};
    };
    const auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    for (const std::string& file : {portrait, landscape}) {
        const Json::Value scene = readTree(file);
        const Json::Value band = childWithTag(scene, 300);
        ASSERT_FALSE(band.isNull()) << file;
        EXPECT_GT(band["w"].asFloat(), 400) << file;
        const auto bandBox = box(band);
        // The board layer is the level layer's; its cells are a ninth of its side.
        const Json::Value board = scene["children"][0]["children"][0];
        ASSERT_EQ(board["tag"].asInt(), 110);
        const float cell = board["w"].asFloat() / 9;
        const float left = board["x"].asFloat() + 3 * cell;    // column 4
        const float bottom = board["y"].asFloat() + 4 * cell;  // row 5
        EXPECT_FALSE(overlap(bandBox, {left, bottom, left + 2 * cell, bottom + cell})) << file;
        int panels = 0;
        for (const Json::Value& panel : scene["children"]) {
            if (panel["type"].asString() == "LayerColor" && panel["tag"].asInt() != 300 &&
                panel["visible"].asBool()) {
                ++panels;
                EXPECT_FALSE(overlap(bandBox, box(panel))) << file << " panel " << panel["tag"].asInt();
            }
        }
        EXPECT_GE(panels, 5) << file;  // moves, a goal, score, shuffle, undo
    }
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
// in the map's node tree), the level won after the swap its tutorial teaches, and back on the map
// with level 2 open next to it.
TEST_F(ScriptedPlay, TheMapOpensLevelOneAndTakesThePlayerBackAfterTheWin) {
    const std::string level = dir.path() + "level.json";
    const std::string map = dir.path() + "map.json";
    // Level 1's button, then Play on its start popup.
    std::string script =
        "3.0 tap 270 791\n4.0 tap 270 625\n5.0 dump-tree " + level + "\n" + drag(12.0, 4, 5, 5, 5);
    double time = 15.0;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    // The result popup's close button leads back to the map.
    script += std::to_string(time + 4.5) + " tap 470 296\n";
    script +=
        std::to_string(time + 6.5) + " dump-tree " + map + "\n" + std::to_string(time + 6.5) + " quit\n";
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

std::string readText(const std::string& file) {
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    return read.str();
}

// The dumped trees of a run, by file.
struct Trees {
    std::vector<Json::Value> trees;

    explicit Trees(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            trees.push_back(JsonText::parse(readText(file)).value_or(Json::Value()));
        }
    }

    // The `field` of the first node of that type in each tree (NaN where there is none).
    std::vector<double> of(const char* type, const char* field, int childIndex = -1) const {
        std::vector<double> values;
        for (const Json::Value& tree : trees) {
            const Json::Value* node =
                findNode(tree, [type](const Json::Value& each) { return each["type"].asString() == type; });
            if (node && childIndex >= 0) {
                node = &(*node)["children"][childIndex];
            }
            values.push_back(node && (*node)[field].isNumeric() ? (*node)[field].asDouble() : std::nan(""));
        }
        return values;
    }
};

// Level 2's board at seed 1 lines up three blues when (1, 1) and (2, 1) swap. A drag, two clicks
// and the keys (the first key shows the cursor on the middle cell, four lefts and four downs take
// it to (1, 1), Space picks, Right swaps) make that one swap, and the same game.
TEST_F(ScriptedPlay, ClicksAndKeysSwapAsADragDoes) {
    std::string keys;
    double time = 6.0;
    for (const char* key :
         {"left", "left", "left", "left", "left", "down", "down", "down", "down", "space", "right"}) {
        keys += std::to_string(time) + " key " + key + "\n";
        time += 0.1;
    }
    const std::pair<const char*, std::string> ways[] = {
        {"drag", drag(6.0, 1, 1, 2, 1)},
        {"clicks", "6.0 click " + cellPoint(1, 1) + "\n6.3 click " + cellPoint(2, 1) + "\n"},
        {"keys", keys},
    };
    for (const auto& [way, script] : ways) {
        ASSERT_EQ(playIn(way, 2, script + "9.5 quit\n"), 0) << way;
    }
    const std::string dragged = readText(movesLog("drag"));
    EXPECT_NE(dragged.find("{\"move\":1,\"swap\":[1,1,2,1],\"matched\":true"), std::string::npos) << dragged;
    EXPECT_EQ(readText(movesLog("clicks")), dragged);
    EXPECT_EQ(readText(movesLog("keys")), dragged);
}

// A potion picked by a click is let go by a click beside the board, on itself or on a potion
// that is not its neighbour; the next click on its neighbour picks that one instead of swapping,
// and a click back on the first swaps them the other way round.
TEST_F(ScriptedPlay, AClickAwayFromThePickedPotionLetsItGo) {
    const std::pair<const char*, std::string> aways[] = {
        {"beside", "5 500"},
        {"itself", cellPoint(1, 1)},
        {"far", cellPoint(5, 5)},
    };
    for (const auto& [name, away] : aways) {
        ASSERT_EQ(playIn(name, 2,
                         "6.0 click " + cellPoint(1, 1) + "\n6.3 click " + away + "\n6.6 click " +
                             cellPoint(2, 1) + "\n6.9 click " + cellPoint(1, 1) + "\n9.5 quit\n"),
                  0);
        const std::string logged = readText(movesLog(name));
        EXPECT_EQ(logged.find("\"swap\":[1,1,2,1]"), std::string::npos) << name;
        EXPECT_NE(logged.find("{\"move\":1,\"swap\":[2,1,1,1],\"matched\":true"), std::string::npos) << name;
    }
}

// On the map, the wheel at the pointer scrolls: positive steps towards the higher levels (the map
// goes down), an eighth of the window a step.
TEST_F(ScriptedPlay, TheWheelScrollsTheMapTowardsTheHigherLevels) {
    std::string script = "3.0 move 270 480\n";
    std::vector<std::string> dumps;
    double time = 3.1;
    for (const char* wheel : {"", "3", "-1"}) {
        if (*wheel) {
            script += std::to_string(time) + " wheel " + wheel + "\n";
        }
        dumps.push_back(dir.path() + "map" + std::to_string(dumps.size()) + ".json");
        script += std::to_string(time + 0.05) + " dump-tree " + dumps.back() + "\n";
        time += 0.2;
    }
    ASSERT_EQ(play(0, script + "4.0 quit\n"), 0);
    const auto y = Trees(dumps).of("MapScene", "y");
    EXPECT_FLOAT_EQ(y[1], y[0] - 360);
    EXPECT_FLOAT_EQ(y[2], y[1] + 120);
}

// The credits scroll with the wheel, a trackpad's fraction of a step too: down the list with
// negative steps, up with positive ones, and no further than its ends (the list is a little
// taller than the window).
TEST_F(ScriptedPlay, TheWheelScrollsTheCreditsWithinTheirEnds) {
    std::string script = "1.0 move 270 480\n";
    std::vector<std::string> dumps;
    double time = 1.1;
    for (const char* wheel : {"", "-0.25", "-20", "40"}) {
        if (*wheel) {
            script += std::to_string(time) + " wheel " + wheel + "\n";
        }
        dumps.push_back(dir.path() + "credits" + std::to_string(dumps.size()) + ".json");
        script += std::to_string(time + 0.05) + " dump-tree " + dumps.back() + "\n";
        time += 0.2;
    }
    ASSERT_EQ(playIn("credits", 0, script + "2.0 quit\n", CreditsScene::scene), 0);
    const auto y = Trees(dumps).of("ScrollView", "y", 0);  // the container inside the view
    ASSERT_LT(y[0], -30);
    EXPECT_FLOAT_EQ(y[1], y[0] + 30);
    EXPECT_FLOAT_EQ(y[2], 0);  // the end of the list at the bottom of the window
    EXPECT_FLOAT_EQ(y[3], y[0]);
}

// The pause button's bubble swells while the pointer rests on it, and shrinks back as it leaves.
TEST_F(ScriptedPlay, AButtonSwellsWhileThePointerRestsOnIt) {
    const std::vector<std::string> dumps{dir.path() + "away.json", dir.path() + "over.json",
                                         dir.path() + "left.json"};
    ASSERT_EQ(play(2, "6.0 dump-tree " + dumps[0] + "\n6.1 move 470 888\n6.2 dump-tree " + dumps[1] +
                          "\n6.3 move 270 480\n6.4 dump-tree " + dumps[2] + "\n7 quit\n"),
              0);
    const Trees trees(dumps);
    std::vector<double> scales;
    for (const Json::Value& tree : trees.trees) {
        const Json::Value* item = findNode(tree, [](const Json::Value& node) {
            return node["type"].asString() == "MenuItemSprite" && node["tag"].asInt() == LevelTag::kPauseItem;
        });
        ASSERT_TRUE(item);
        scales.push_back((*item)["children"][0]["sx"].asDouble());
    }
    EXPECT_NEAR(scales[1], scales[0] * 1.06, 1e-4);
    EXPECT_NEAR(scales[2], scales[0], 1e-4);
}

// A sign-in the player declines, or one that cannot be made (no account set up on this
// computer), leaves the map offering sign-in, not the messages of nobody.
TEST_F(ScriptedPlay, AfterASignInDeclinedOrFailedTheMapOffersSignInAgain) {
    for (const bool accountSetUp : {true, false}) {
        if (accountSetUp) {
            setenv("VIALORA_SOCIAL_ID", "a1", 1);
        }
        quiet.clear();
        const std::string tree = dir.path() + "map.json";
        // The sign-in tab, at the window's top right.
        const int status = play(0, "3.0 answer no\n3.0 tap 510 41\n4.0 dump-tree " + tree + "\n4.0 quit\n");
        unsetenv("VIALORA_SOCIAL_ID");
        ASSERT_EQ(status, 0);

        EXPECT_TRUE(quiet.contains("Fb Login...")) << accountSetUp;
        const auto lines = quiet.lines();
        EXPECT_EQ(
            std::any_of(lines.begin(), lines.end(),
                        [](const std::string& line) { return line.find("Sign in as") != std::string::npos; }),
            accountSetUp)
            << "the player was asked";
        const Json::Value map = readTree(tree);
        EXPECT_TRUE(childWithTag(map, MapTag::kSignInMenu)["visible"].asBool()) << accountSetUp;
        EXPECT_FALSE(childWithTag(map, MapTag::kMessagesMenu)["visible"].asBool()) << accountSetUp;
    }
}

}  // namespace
