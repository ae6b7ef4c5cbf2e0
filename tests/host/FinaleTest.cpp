// The end of a won level through the real game headless: the finale of the power potions left,
// which a tap plays out at once, and the moves left counted into the shown score.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <functional>
#include <string>

#include "NodeTreeFile.h"
#include "ScriptedPlay.h"
#include "host/AssetsFolder.h"
#include "level/LevelSceneTags.h"

namespace {

bool hasNodeOfType(const Json::Value& tree, const std::string& type) {
    return findNode(tree, [&](const Json::Value& node) { return node["type"].asString() == type; }) !=
           nullptr;
}

// The game's assets with level 2 replaced by a board whose first swap, (3, 1) up with (3, 2),
// reaches the goal and leaves six bombs and zaps to set each other off for half a minute.
class Finale : public ScriptedPlay {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::copy(defaultAssetsFolder(), assets(), fs::copy_options::recursive);
        fs::copy_file(std::string(VIALORA_FIXTURES_DIR) + "/finale.xml", assets() + "/Levels/2.xml",
                      fs::copy_options::overwrite_existing);
    }

    std::string assets() const { return dir.path() + "assets"; }
    std::string tree(const std::string& run, double time) const {
        return dir.path() + run + "-" + std::to_string(static_cast<int>(time * 10)) + ".json";
    }

    /// Level 2 won by its first swap at 6 s; `more` adds to the script. The run's moves log and
    /// data folder are its own.
    void win(const std::string& run, const std::string& more) {
        HostOptions options;
        options.dataDir = run;
        options.assetsDir = assets();
        options.movesLog = movesLog(run);
        ASSERT_EQ(ScriptedGame::play(2, drag(6.0, 3, 1, 3, 2) + more + "50 quit\n", options), 0) << run;
    }

    std::string dumpAt(const std::string& run, double time) const {
        return std::to_string(time) + " dump-tree " + tree(run, time) + "\n";
    }
};

// A tap two seconds into the finale: the completion bubble is up 2.5 s later, while the finale
// left alone still runs then; both games make the same board, score and result, line for line.
TEST_F(Finale, ATapDuringTheFinalePlaysItOutAtOnceWithTheSameGame) {
    constexpr double kTap = 8.0;
    constexpr double kLook = kTap + 2.5;
    win("plain", dumpAt("plain", kLook));
    win("tapped", std::to_string(kTap) + " tap 270 500\n" + dumpAt("tapped", kLook));

    const auto plain = movesLogLines("plain");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.back().rfind("{\"result\":\"won\"", 0), 0u) << plain.back();
    EXPECT_EQ(movesLogLines("tapped"), plain);

    const Json::Value left = readTree(tree("plain", kLook));
    const Json::Value hurried = readTree(tree("tapped", kLook));
    EXPECT_FALSE(hasNodeOfType(left, "CCBubblePopup") || hasNodeOfType(left, "CCMenuPopup"));
    EXPECT_TRUE(hasNodeOfType(hurried, "CCBubblePopup") || hasNodeOfType(hurried, "CCMenuPopup"));
}

// Once the result shows, the display's score has counted the moves left in: it reads the total.
TEST_F(Finale, TheDisplayEndsOnTheTotalOfTheResult) {
    win("plain", dumpAt("plain", 49.0));
    const Json::Value end = readTree(tree("plain", 49.0));
    const Json::Value* shown = findNode(end, [](const Json::Value& node) {
        return node["tag"].asInt() == LevelTag::kScoreValue && node["type"].asString() == "Label";
    });
    const Json::Value* total = findNode(
        end, [](const Json::Value& node) { return node["text"].asString().rfind("Total Score: ", 0) == 0; });
    ASSERT_TRUE(shown && total);
    EXPECT_EQ("Total Score: " + (*shown)["text"].asString(), (*total)["text"].asString());
    EXPECT_NE((*shown)["text"].asString(), "0");
}

}  // namespace
