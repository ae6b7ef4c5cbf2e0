// How the popups read, through the real game headless: the node tree tells what lies under and
// beside each open popup, in the window of the launch and in one turned on its side.
#include <gtest/gtest.h>
#include <json/json.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "LogCapture.h"
#include "NodeTreeFile.h"
#include "ScriptedPlay.h"
#include "app/PopupBackdrop.h"
#include "board/LevelScore.h"
#include "host/AssetsFolder.h"
#include "level/LevelSceneTags.h"
#include "map/CCMenuPopup.h"
#include "map/LevelGoalPreview.h"
#include "state/StringFormat.h"

namespace {

// The popups wobble by about 2 % about their size.
constexpr float kWobble = 3.0f;

// Every node of a type, and the siblings that dim the window under each.
struct Popup {
    PlacedNode popup;
    std::vector<PlacedNode> backdropsBelow;
};

std::vector<Popup> popupsOfType(const Json::Value& root, const std::string& type) {
    std::vector<Popup> popups;
    const auto parents = findNodes(root, [&](const Json::Value& node, const Json::Value*) {
        for (const Json::Value& child : node["children"]) {
            if (child["type"].asString() == type) {
                return true;
            }
        }
        return false;
    });
    for (const PlacedNode& parent : parents) {
        for (const Json::Value& child : (*parent.node)["children"]) {
            if (child["type"].asString() != type) {
                continue;
            }
            Popup popup{{&child, parent.sx * child["sx"].asFloat(), parent.sy * child["sy"].asFloat()}, {}};
            for (const Json::Value& sibling : (*parent.node)["children"]) {
                if (sibling["type"].asString() == "PopupBackdrop" &&
                    sibling["z"].asInt() < child["z"].asInt()) {
                    popup.backdropsBelow.push_back(
                        {&sibling, parent.sx * sibling["sx"].asFloat(), parent.sy * sibling["sy"].asFloat()});
                }
            }
            popups.push_back(popup);
        }
    }
    return popups;
}

void expectCoversWindow(const PlacedNode& backdrop, float width, float height, const std::string& where) {
    const WindowBox box = backdrop.box(false);
    EXPECT_NEAR(box.left, 0, 1) << where;
    EXPECT_NEAR(box.bottom, 0, 1) << where;
    EXPECT_NEAR(box.right, width, 1) << where;
    EXPECT_NEAR(box.top, height, 1) << where;
    EXPECT_EQ((*backdrop.node)["opacity"].asInt(), PopupBackdrop::kOpacity) << where;
    EXPECT_TRUE((*backdrop.node)["visible"].asBool()) << where;
}

class PopupLook : public ScriptedPlay {
protected:
    std::string tree(const std::string& name) const { return dir.path() + name + ".json"; }

    // Dumps at the launch window, then turned on its side.
    std::string dumpsBothWays(double time) const {
        return std::to_string(time) + " dump-tree " + tree("portrait") + "\n" + std::to_string(time + 0.1) +
               " size 960x540\n" + std::to_string(time + 1.0) + " dump-tree " + tree("landscape") + "\n" +
               std::to_string(time + 1.1) + " quit\n";
    }

    // The popups of the type, each over one full-window backdrop, in both windows.
    void expectDimmedUnder(const std::string& type) {
        for (const auto& [name, width, height] :
             {std::tuple{"portrait", 540.0f, 960.0f}, std::tuple{"landscape", 960.0f, 540.0f}}) {
            const Json::Value root = readTree(tree(name));
            const std::vector<Popup> popups = popupsOfType(root, type);
            ASSERT_EQ(popups.size(), 1u) << type << " " << name;
            ASSERT_EQ(popups.front().backdropsBelow.size(), 1u) << type << " " << name;
            expectCoversWindow(popups.front().backdropsBelow.front(), width, height, type + " " + name);
        }
    }

    LogCapture quiet;
};

// The start popup over the map: level 1's button pressed.
TEST_F(PopupLook, TheStartPopupLiesOverADimmedWindow) {
    ASSERT_EQ(play(0, "3.0 tap 270 791\n" + dumpsBothWays(4.5)), 0);
    expectDimmedUnder("CCMenuPopup");
}

// Level 1's start lists its one goal with its count and its moves, and under the three stars
// the scores that earn them: its completion, then the two- and three-star thresholds.
TEST_F(PopupLook, TheStartPopupShowsTheGoalsTheMovesAndTheScoreOfEachStar) {
    ASSERT_EQ(play(0, "3.0 tap 270 791\n" + dumpsBothWays(4.5)), 0);
    std::ifstream file(defaultAssetsFolder() + "Levels/1.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const LevelGoalPreview level = LevelGoalPreview::read(text);
    ASSERT_GT(level.targetScore, 0);
    const std::vector<std::string> starScores = {
        "Finish", groupedNumber(LevelScore::starThreshold(2, level.targetScore)),
        groupedNumber(LevelScore::starThreshold(3, level.targetScore))};

    const Json::Value root = readTree(tree("portrait"));
    const std::vector<Popup> popups = popupsOfType(root, "CCMenuPopup");
    ASSERT_EQ(popups.size(), 1u);
    const Json::Value& popup = *popups.front().popup.node;
    const auto texts = [&](int tag) {
        std::vector<std::string> found;
        for (const PlacedNode& node :
             findNodes(popup, [tag](const Json::Value& each) { return each["tag"].asInt() == tag; })) {
            for (const PlacedNode& label : findNodes(*node.node, [](const Json::Value& each) {
                     return each["type"].asString() == "Label";
                 })) {
                found.push_back((*label.node)["text"].asString());
            }
        }
        return found;
    };
    EXPECT_EQ(texts(CCMenuPopup::kStarScoreTag), starScores);
    EXPECT_EQ(texts(CCMenuPopup::kGoalBubbleTag),
              std::vector<std::string>{std::to_string(level.goalCounts[LevelGoalPreview::kRed])});
    EXPECT_EQ(
        texts(CCMenuPopup::kLimitBubbleTag),
        (std::vector<std::string>{std::to_string(level.goalCounts[LevelGoalPreview::kMoves]), "moves"}));
}

// Level 41 runs out of its 44 seconds: the failure bubble waits for Retry or a continue, and
// its backdrop dims the level's display too: it lies on the scene above every other shown node.
TEST_F(PopupLook, TheFailureBubbleLiesOverADimmedWindow) {
    ASSERT_EQ(play(41, dumpsBothWays(51.0)), 0);
    expectDimmedUnder("CCBubblePopup");
    for (const char* name : {"portrait", "landscape"}) {
        const Json::Value root = readTree(tree(name));
        const std::vector<Popup> popups = popupsOfType(root, "CCBubblePopup");
        ASSERT_EQ(popups.size(), 1u) << name;
        ASSERT_EQ(popups.front().backdropsBelow.size(), 1u) << name;
        const Json::Value* backdrop = popups.front().backdropsBelow.front().node;
        bool onTheScene = false;
        for (const Json::Value& child : root["children"]) {
            if (&child == backdrop) {
                onTheScene = true;
            } else if (&child != popups.front().popup.node && child["visible"].asBool()) {
                EXPECT_LT(child["z"].asInt(), (*backdrop)["z"].asInt())
                    << name << ": " << child["type"].asString() << " tag " << child["tag"].asInt()
                    << " draws over the backdrop";
            }
        }
        EXPECT_TRUE(onTheScene) << name;
    }
}

// The pause panel is its own cover: the dimmed window holding the panel.
TEST_F(PopupLook, ThePausePanelDimsTheWholeWindow) {
    ASSERT_EQ(play(2, "6.0 tap 470 888\n" + dumpsBothWays(6.5)), 0);
    for (const auto& [name, width, height] :
         {std::tuple{"portrait", 540.0f, 960.0f}, std::tuple{"landscape", 960.0f, 540.0f}}) {
        const Json::Value root = readTree(tree(name));
        const auto panels = findNodes(root, [](const Json::Value& node, const Json::Value*) {
            return node["tag"].asInt() == LevelTag::kPausePanel;
        });
        ASSERT_EQ(panels.size(), 1u) << name;
        EXPECT_EQ((*panels.front().node)["type"].asString(), "PopupBackdrop") << name;
        expectCoversWindow(panels.front(), width, height, std::string("pause panel ") + name);
    }
}

// The professors and texts of a popup, outside its buttons: none of them lies on a button (or
// on the close button), in the window's own units.
void expectNothingCoversAButton(const Popup& popup, const std::string& where) {
    const Json::Value& root = *popup.popup.node;
    std::vector<PlacedNode> figures;
    std::vector<PlacedNode> buttons;
    const std::function<void(const Json::Value&, float, float)> walk = [&](const Json::Value& node, float sx,
                                                                           float sy) {
        sx *= node["sx"].asFloat();
        sy *= node["sy"].asFloat();
        if (node["type"].asString() == "MenuItemSprite") {
            buttons.push_back({&node, sx, sy});
            return;
        }
        const bool professor = node["image"].asString().find("Professor/") != std::string::npos;
        const bool text = node["type"].asString() == "Label" && !node["text"].asString().empty();
        if ((professor || text) && node["visible"].asBool()) {
            figures.push_back({&node, sx, sy});
        }
        for (const Json::Value& child : node["children"]) {
            walk(child, sx, sy);
        }
    };
    // The popup's own scale in the window is the one its parent gave it.
    walk(root, popup.popup.sx / root["sx"].asFloat(), popup.popup.sy / root["sy"].asFloat());
    ASSERT_FALSE(buttons.empty()) << where;
    for (const PlacedNode& figure : figures) {
        for (const PlacedNode& button : buttons) {
            EXPECT_FALSE(figure.box(true).overlaps(button.box(true)))
                << where << ": "
                << ((*figure.node)["text"].isString() ? (*figure.node)["text"].asString() : "the professor")
                << " covers a button at " << (*button.node)["wx"].asFloat() << ", "
                << (*button.node)["wy"].asFloat();
        }
    }
}

// Level 1 won through its tutorial: the result popup, over a dimmed window, with the professor
// and every line clear of Retry, Next and the close button.
TEST_F(PopupLook, TheResultPopupKeepsTheProfessorAndItsLinesClearOfEveryButton) {
    std::string script = "3.0 tap 270 791\n4.0 tap 270 625\n" + drag(12.0, 4, 5, 5, 5);
    double time = 15.0;
    for (const auto& [x1, y1, x2, y2] :
         {std::array{3, 9, 4, 9}, std::array{4, 9, 4, 8}, std::array{5, 9, 5, 8}, std::array{5, 9, 6, 9}}) {
        script += drag(time, x1, y1, x2, y2);
        time += 4;
    }
    ASSERT_EQ(play(0, script + dumpsBothWays(time + 4.0)), 0);
    expectDimmedUnder("CCMenuPopup");
    for (const std::string name : {"portrait", "landscape"}) {
        const Json::Value root = readTree(tree(name));
        const std::vector<Popup> popups = popupsOfType(root, "CCMenuPopup");
        ASSERT_EQ(popups.size(), 1u) << name;
        expectNothingCoversAButton(popups.front(), "result " + name);
    }
}

// The failure panel of level 41 and the start of level 1 keep their texts and professor off
// their buttons too.
TEST_F(PopupLook, TheFailureAndStartPopupsKeepTheirLinesClearOfTheirButtons) {
    for (const auto& [level, script, type] :
         {std::tuple{41, dumpsBothWays(51.0), "CCBubblePopup"},
          std::tuple{0, "3.0 tap 270 791\n" + dumpsBothWays(4.5), "CCMenuPopup"}}) {
        ASSERT_EQ(play(level, script), 0);
        for (const std::string name : {"portrait", "landscape"}) {
            const Json::Value root = readTree(tree(name));
            const std::vector<Popup> popups = popupsOfType(root, type);
            ASSERT_EQ(popups.size(), 1u) << type << " " << name;
            expectNothingCoversAButton(popups.front(), std::string(type) + " " + name);
        }
    }
}

// On its side the start popup grows into the window's height rather than keep the upright width:
// its goal's count reads larger than upright, and the popup still lies inside the window.
TEST_F(PopupLook, OnItsSideTheStartPopupTakesTheWindowsHeightAndItsCountsReadLarger) {
    ASSERT_EQ(play(0, "3.0 tap 270 791\n" + dumpsBothWays(4.5)), 0);
    std::map<std::string, float> countHeight;
    for (const auto& [name, width, height] :
         {std::tuple{"portrait", 540.0f, 960.0f}, std::tuple{"landscape", 960.0f, 540.0f}}) {
        const Json::Value root = readTree(tree(name));
        const std::vector<Popup> popups = popupsOfType(root, "CCMenuPopup");
        ASSERT_EQ(popups.size(), 1u) << name;
        const WindowBox box = popups.front().popup.box(true);
        EXPECT_GE(box.left, -kWobble) << name;
        EXPECT_GE(box.bottom, -kWobble) << name;
        EXPECT_LE(box.right, width + kWobble) << name;
        EXPECT_LE(box.top, height + kWobble) << name;
        // The count's height in the window: the popup's own scales times the ones within it.
        const PlacedNode& popup = popups.front().popup;
        const std::vector<PlacedNode> counts =
            findNodes(*popup.node, [](const Json::Value& node, const Json::Value* parent) {
                return parent && (*parent)["tag"].asInt() == CCMenuPopup::kGoalBubbleTag &&
                       node["type"].asString() == "Label";
            });
        ASSERT_EQ(counts.size(), 1u) << name;
        countHeight[name] = (*counts.front().node)["h"].asFloat() * counts.front().sy * popup.sy /
                            (*popup.node)["sy"].asFloat();
        if (width > height) {
            EXPECT_GE(box.top - box.bottom, 0.8f * height) << "the popup leaves the window's height unused";
        }
    }
    EXPECT_GE(countHeight["landscape"], 1.08f * countHeight["portrait"]);
}

}  // namespace
