// How the map reads on the first screen, through the real game headless: in a window on its side
// it stands as a column of the path with the scenery beside it, as many levels in sight as the
// phone held upright shows, none under a tab; the professor stands clear of every level button
// and its stars.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <tuple>
#include <vector>

#include "LogCapture.h"
#include "NodeTreeFile.h"
#include "ScriptedGame.h"

namespace {

// The Settings bubble breathes by about 1 %.
constexpr float kWobble = 2.0f;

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
    Json::Value firstScreen(int width, int height, const std::string& name) {
        HostOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.windowSizeGiven = true;
        options.dataDir = name;
        EXPECT_EQ(play(0, "3.0 dump-tree " + tree(name) + "\n3.1 quit\n", options), 0);
        return readTree(tree(name));
    }

    LogCapture quiet;
};

TEST_F(MapLook, OnItsSideTheWindowShowsAColumnOfTheMapWithSixLevelsClearOfTheTabs) {
    const Json::Value root = firstScreen(960, 540, "landscape");
    const Json::Value* map = mapLayer(root);
    ASSERT_NE(map, nullptr);
    const float scale = (*map)["sx"].asFloat();
    const float columnLeft = (*map)["wx"].asFloat();
    const float columnWidth = (*map)["w"].asFloat() * scale;
    EXPECT_NEAR(columnLeft + columnWidth / 2, 480, 1) << "the column stands in the middle";
    EXPECT_LT(columnWidth, 480) << "the column leaves the sides to the scenery";

    // The tabs and the Settings bubble: the items of the menus that are the scene's own.
    const auto tabs = findNodes(root, [&](const Json::Value& node, const Json::Value* parent) {
        return node["type"].asString() == "MenuItemSprite" && isType(parent, "Menu") &&
               node["visible"].asBool() && node["w"].asFloat() > 0;
    });
    std::vector<WindowBox> tabBoxes;
    for (const PlacedNode& tab : tabs) {
        bool onTheScene = false;
        for (const Json::Value& child : root["children"]) {
            onTheScene = onTheScene || &child == tab.parent;
        }
        if (onTheScene && (*tab.parent)["visible"].asBool()) {
            tabBoxes.push_back(tab.box(true));
        }
    }
    ASSERT_FALSE(tabBoxes.empty());

    int inSight = 0;
    for (const PlacedNode& button : levelButtons(*map)) {
        const WindowBox box = button.box(true);
        if (!inside(box, 960, 540)) {
            continue;
        }
        ++inSight;
        for (const WindowBox& tab : tabBoxes) {
            EXPECT_FALSE(box.overlaps(tab, kWobble))
                << "level " << (*button.node)["tag"].asInt() << " lies under a tab";
        }
    }
    EXPECT_GE(inSight, 6);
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
                EXPECT_FALSE(figure.box(true).overlaps(other.box(true), kWobble))
                    << name << ": the professor covers a " << (*other.node)["type"].asString() << " at "
                    << (*other.node)["wx"].asFloat() << ", " << (*other.node)["wy"].asFloat();
            }
        }
    }
}

}  // namespace
