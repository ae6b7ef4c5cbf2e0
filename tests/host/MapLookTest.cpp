// How the map reads on the first screen, through the real game headless: in a window on its side
// it stands as a column of the path with the scenery beside it, as many levels in sight as the
// phone held upright shows, none under a tab; the professor stands clear of every level button
// and its stars.
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "LogCapture.h"
#include "NodeTreeFile.h"
#include "ScriptedGame.h"

namespace {

// The Settings bubble breathes by about 1 %.
constexpr float kWobble = 2.0f;

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& other) const {
        return left + kWobble < other.right && other.left + kWobble < right && bottom + kWobble < other.top &&
               other.bottom + kWobble < top;
    }
    bool inside(float width, float height) const {
        return left >= 0 && bottom >= 0 && right <= width && top <= height;
    }
};

// A node with the scale of everything above it and of itself, and its parent.
struct Placed {
    const Json::Value* node;
    const Json::Value* parent;
    float scale;
    // The window box of a node drawn about its centre (sprites and buttons).
    Box box() const {
        const float w = (*node)["w"].asFloat() * scale;
        const float h = (*node)["h"].asFloat() * scale;
        const float x = (*node)["wx"].asFloat() - w / 2;
        const float y = (*node)["wy"].asFloat() - h / 2;
        return {x, y, x + w, y + h};
    }
};

void collect(const Json::Value& node, const Json::Value* parent, float scale,
             const std::function<bool(const Json::Value&, const Json::Value*)>& wanted,
             std::vector<Placed>& found) {
    scale *= node["sx"].asFloat();
    if (wanted(node, parent)) {
        found.push_back({&node, parent, scale});
    }
    for (const Json::Value& child : node["children"]) {
        collect(child, &node, scale, wanted, found);
    }
}

std::vector<Placed> findAll(const Json::Value& root,
                            const std::function<bool(const Json::Value&, const Json::Value*)>& wanted) {
    std::vector<Placed> found;
    collect(root, nullptr, 1, wanted, found);
    return found;
}

bool isType(const Json::Value* node, const std::string& type) {
    return node && (*node)["type"].asString() == type;
}

bool imageEnds(const Json::Value& node, const std::string& end) {
    return node["image"].isString() && node["image"].asString().ends_with(end);
}

// The level buttons: each alone in a menu of the map layer.
std::vector<Placed> levelButtons(const Json::Value& map) {
    return findAll(map, [](const Json::Value& node, const Json::Value* parent) {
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
    const auto tabs = findAll(root, [&](const Json::Value& node, const Json::Value* parent) {
        return node["type"].asString() == "MenuItemSprite" && isType(parent, "Menu") &&
               node["visible"].asBool() && node["w"].asFloat() > 0;
    });
    std::vector<Box> tabBoxes;
    for (const Placed& tab : tabs) {
        bool onTheScene = false;
        for (const Json::Value& child : root["children"]) {
            onTheScene = onTheScene || &child == tab.parent;
        }
        if (onTheScene && (*tab.parent)["visible"].asBool()) {
            tabBoxes.push_back(tab.box());
        }
    }
    ASSERT_FALSE(tabBoxes.empty());

    int inSight = 0;
    for (const Placed& button : levelButtons(*map)) {
        const Box box = button.box();
        if (!box.inside(960, 540)) {
            continue;
        }
        ++inSight;
        for (const Box& tab : tabBoxes) {
            EXPECT_FALSE(box.overlaps(tab))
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
        const auto professor = findAll(*map, [](const Json::Value& node, const Json::Value*) {
            return imageEnds(node, "professor_leaning.png");
        });
        ASSERT_FALSE(professor.empty()) << name;
        std::vector<Placed> kept = levelButtons(*map);
        for (const Placed& star : findAll(*map, [](const Json::Value&node, const Json::Value*) {
                 return imageEnds(node, "star.png");
             })) {
            kept.push_back(star);
        }
        for (const Placed& figure : professor) {
            for (const Placed& other : kept) {
                EXPECT_FALSE(figure.box().overlaps(other.box()))
                    << name << ": the professor covers a " << (*other.node)["type"].asString() << " at "
                    << (*other.node)["wx"].asFloat() << ", " << (*other.node)["wy"].asFloat();
            }
        }
    }
}

}  // namespace
