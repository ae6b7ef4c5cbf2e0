// How the map reads on the first screen, through the real game headless: in a window on its side
// it stands as a column of the path with the scenery beside it, as many levels in sight as the
// phone held upright shows, none under a tab; the professor stands clear of every level button
// and its stars.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "NodeTreeFile.h"
#include "ScriptedGame.h"

namespace {

// The Settings bubble breathes by about 1 %.
constexpr float kSettingsWobble = 2.0f;

bool inside(const WindowBox& box, float width, float height) {
    return box.left >= 0 && box.bottom >= 0 && box.right <= width && box.top <= height;
}

bool isType(const Json::Value* node, const std::string& type) {
    return node && (*node)["type"].asString() == type;
}

bool imageEnds(const Json::Value& node, const std::string& end) {
    return node["image"].isString() && node["image"].asString().ends_with(end);
}

// The level buttons: each alone in a menu of the map layer.
std::vector<PlacedNode> levelButtons(const Json::Value& map) {
    return findNodes(map, [](const Json::Value& node, const Json::Value* parent) {
        return node["type"].asString() == "MenuItemSprite" && isType(parent, "Menu");
    });
}

// The tabs and the Settings bubble: the items of the shown menus that are the scene's own.
std::vector<WindowBox> tabBoxes(const Json::Value& root) {
    std::vector<WindowBox> boxes;
    for (const Json::Value& menu : root["children"]) {
        if (menu["type"].asString() != "Menu" || !menu["visible"].asBool()) {
            continue;
        }
        for (const PlacedNode& tab : findNodes(menu, [](const Json::Value&node, const Json::Value*parent) {
                 return node["type"].asString() == "MenuItemSprite" && isType(parent, "Menu") &&
                        node["w"].asFloat() > 0;
             })) {
            boxes.push_back(tab.box(true));
        }
    }
    return boxes;
}

// How many level buttons lie wholly in the window; each in sight under no tab.
int levelsInSightClearOf(const Json::Value& map, const std::vector<WindowBox>& tabs, float width,
                         float height, const std::string& name) {
    int inSight = 0;
    for (const PlacedNode& button : levelButtons(map)) {
        const WindowBox box = button.box(true);
        if (!inside(box, width, height)) {
            continue;
        }
        ++inSight;
        for (const WindowBox& tab : tabs) {
            EXPECT_FALSE(box.overlaps(tab, kSettingsWobble))
                << name << ": level " << (*button.node)["tag"].asInt() << " lies under a tab";
        }
    }
    return inSight;
}

// The largest share of the window's shorter side a tab takes, across and up.
std::pair<float, float> largestShare(const std::vector<WindowBox>& tabs, float width, float height) {
    const float shorter = std::min(width, height);
    std::pair<float, float> share{0, 0};
    for (const WindowBox& tab : tabs) {
        share.first = std::max(share.first, (tab.right - tab.left) / shorter);
        share.second = std::max(share.second, (tab.top - tab.bottom) / shorter);
    }
    return share;
}

const Json::Value* mapLayer(const Json::Value& root) {
    for (const Json::Value& child : root["children"]) {
        if (child["type"].asString() == "MapScene") {
            return &child;
        }
    }
    return nullptr;
}

class MapLook : public ScriptedGame {
protected:
    std::string tree(const std::string& name) const { return dir.path() + name + ".json"; }

    // The first map screen of a launch in a window of that size.
    Json::Value firstScreen(int width, int height, const std::string& name,
                            HostOptions::Device device = HostOptions::Device::Window) {
        EXPECT_EQ(
            play(0, "3.0 dump-tree " + tree(name) + "\n3.1 quit\n", inWindow(width, height, device, name)),
            0);
        return readTree(tree(name));
    }

    LogCapture quiet;
};

// The column is as upright as the phone's screen on every profile, in the middle of the window:
// the whole width of the phone upright, a part of the squarer large tablet's and of any window on
// its side, so the level buttons in sight are as many as on the phone upright.
TEST_F(MapLook, TheFirstScreenIsAColumnWithSixLevelsInSightClearOfTheTabs) {
    using Device = HostOptions::Device;
    for (const auto& [width, height, column, device, name] :
         {std::tuple{540.0f, 960.0f, 540.0f, Device::Window, "portrait"},
          std::tuple{960.0f, 540.0f, 303.0f, Device::Window, "landscape"},
          std::tuple{768.0f, 1024.0f, 576.0f, Device::TabletHd, "large-tablet-portrait"},
          std::tuple{1024.0f, 768.0f, 432.0f, Device::TabletHd, "large-tablet-landscape"}}) {
        const Json::Value root = firstScreen(static_cast<int>(width), static_cast<int>(height), name, device);
        const Json::Value* map = mapLayer(root);
        ASSERT_NE(map, nullptr) << name;
        const float columnWidth = (*map)["w"].asFloat() * (*map)["sx"].asFloat();
        EXPECT_NEAR(columnWidth, column, 1) << name;
        EXPECT_NEAR((*map)["wx"].asFloat() + columnWidth / 2, width / 2, 1)
            << name << ": the column is centred";

        const std::vector<WindowBox> tabs = tabBoxes(root);
        ASSERT_FALSE(tabs.empty()) << name;
        EXPECT_GE(levelsInSightClearOf(*map, tabs, width, height, name), 6) << name;
    }
}

// The large tablet's images are twice the phone's; its tabs and Settings bubble still take the
// phone's share of the window, upright and on its side, and lie over no level in sight.
TEST_F(MapLook, OnTheLargeTabletTheTabsTakeThePhonesShareOfTheWindow) {
    const Json::Value phone = firstScreen(540, 960, "phone");
    const auto [phoneAcross, phoneUp] = largestShare(tabBoxes(phone), 540, 960);
    ASSERT_GT(phoneAcross, 0);
    for (const auto& [width, height, name] :
         {std::tuple{768.0f, 1024.0f, "tablet-portrait"}, std::tuple{1024.0f, 768.0f, "tablet-landscape"}}) {
        const Json::Value root = firstScreen(static_cast<int>(width), static_cast<int>(height), name,
                                             HostOptions::Device::TabletHd);
        const Json::Value* map = mapLayer(root);
        ASSERT_NE(map, nullptr) << name;
        const std::vector<WindowBox> tabs = tabBoxes(root);
        ASSERT_FALSE(tabs.empty()) << name;
        for (const WindowBox& tab : tabs) {
            EXPECT_LT(tab.left, width) << name << ": a tab lies beyond the window";
            EXPECT_GT(tab.top, 0) << name << ": a tab lies beyond the window";
            EXPECT_LT(tab.bottom, height) << name << ": a tab lies beyond the window";
        }
        const auto [across, up] = largestShare(tabs, width, height);
        EXPECT_LE(across, phoneAcross * 1.1f) << name;
        EXPECT_LE(up, phoneUp * 1.1f) << name;
        EXPECT_GT(levelsInSightClearOf(*map, tabs, width, height, name), 0) << name;
    }
}

TEST_F(MapLook, TheProfessorStandsClearOfEveryLevelButtonAndItsStars) {
    for (const auto& [width, height, name] :
         {std::tuple{540, 960, "portrait"}, std::tuple{960, 540, "landscape"}}) {
        const Json::Value root = firstScreen(width, height, name);
        const Json::Value* map = mapLayer(root);
        ASSERT_NE(map, nullptr) << name;
        const auto professor = findNodes(*map, [](const Json::Value& node, const Json::Value*) {
            return imageEnds(node, "professor_leaning.png");
        });
        ASSERT_FALSE(professor.empty()) << name;
        std::vector<PlacedNode> kept = levelButtons(*map);
        for (const PlacedNode& star : findNodes(*map, [](const Json::Value&node, const Json::Value*) {
                 return imageEnds(node, "star.png");
             })) {
            kept.push_back(star);
        }
        for (const PlacedNode& figure : professor) {
            for (const PlacedNode& other : kept) {
                EXPECT_FALSE(figure.box(true).overlaps(other.box(true), kSettingsWobble))
                    << name << ": the professor covers a " << (*other.node)["type"].asString() << " at "
                    << (*other.node)["wx"].asFloat() << ", " << (*other.node)["wy"].asFloat();
            }
        }
    }
}

}  // namespace
