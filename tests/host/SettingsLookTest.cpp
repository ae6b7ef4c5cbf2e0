// The settings as a player opens them from the map, headless: upright and on its side, for a
// player signed in and for one who is not, every row of the panel lies inside the panel, the
// panel inside the window, no two rows overlap and the rows start on one left edge.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NodeTreeFile.h"
#include "ScriptedGame.h"
#include "screens/SettingsScene.h"

namespace {

// A button's caption may reach a hair past its button's squeezed image.
constexpr float kSlack = 1.0f;

struct Row {
    std::string what;
    WindowBox box;
    bool leftAnchoredText;
};

WindowBox boxOf(const Json::Value& node, float sx, float sy) {
    const float w = node["w"].asFloat() * sx;
    const float h = node["h"].asFloat() * sy;
    const float left = node["wx"].asFloat() - node["ax"].asFloat() * w;
    const float bottom = node["wy"].asFloat() - node["ay"].asFloat() * h;
    return {left, bottom, left + w, bottom + h};
}

// The box of a node with everything shown below it.
WindowBox shownBox(const Json::Value& node, float sx, float sy) {
    sx *= node["sx"].asFloat();
    sy *= node["sy"].asFloat();
    WindowBox box = boxOf(node, sx, sy);
    for (const Json::Value& child : node["children"]) {
        if (child["visible"].asBool()) {
            const WindowBox inner = shownBox(child, sx, sy);
            box = {std::min(box.left, inner.left), std::min(box.bottom, inner.bottom),
                   std::max(box.right, inner.right), std::max(box.top, inner.top)};
        }
    }
    return box;
}

std::string describe(const Json::Value& node) {
    return node["type"].asString() + " " + node["tag"].asString() + " '" + node.get("text", "").asString() +
           "'";
}

// The panel's shown rows: its lines and sliders, and each button of its menus; sx, sy are the
// scales of the panel's own units in the window.
std::vector<Row> rowsOf(const Json::Value& panel, float sx, float sy) {
    std::vector<Row> rows;
    for (const Json::Value& child : panel["children"]) {
        const std::string type = child["type"].asString();
        if (!child["visible"].asBool() || type == "Sprite") {
            continue;  // the panel's own image
        }
        if (type != "Menu") {
            rows.push_back(
                {describe(child), shownBox(child, sx, sy), type == "Label" && child["ax"].asFloat() == 0.0f});
            continue;
        }
        const float msx = sx * child["sx"].asFloat();
        const float msy = sy * child["sy"].asFloat();
        for (const Json::Value& item : child["children"]) {
            if (item["visible"].asBool()) {
                std::string caption;
                for (const PlacedNode& label : findNodes(
                         item, [](const Json::Value& node) { return node["type"].asString() == "Label"; })) {
                    caption = label.node->get("text", "").asString();
                }
                rows.push_back({"button '" + caption + "'", shownBox(item, msx, msy), false});
            }
        }
    }
    return rows;
}

struct Panel {
    WindowBox box;
    std::vector<Row> rows;
    float windowHeight;
};

// The settings' panel in a node tree, with its rows; the test fails where it is missing.
Panel settingsPanel(const Json::Value& tree) {
    const std::vector<PlacedNode> panels =
        findNodes(tree, [](const Json::Value& node, const Json::Value* parent) {
            return parent && (*parent)["type"].asString() == "SettingsScene" &&
                   node["tag"].asInt() == SettingsScene::kPanel;
        });
    EXPECT_EQ(panels.size(), 1u);
    if (panels.empty()) {
        return {};
    }
    const PlacedNode& panel = panels.front();
    return {boxOf(*panel.node, panel.sx, panel.sy), rowsOf(*panel.node, panel.sx, panel.sy),
            tree["h"].asFloat() * tree["sy"].asFloat()};
}

const Row* rowNamed(const Panel& panel, const std::string& what) {
    for (const Row& row : panel.rows) {
        if (row.what.find(what) != std::string::npos) {
            return &row;
        }
    }
    return nullptr;
}

class SettingsLook : public ScriptedGame {
protected:
    std::string file(const std::string& name) const { return dir.path() + name; }

    void signInAsTester() {
        const std::string data = dir.path() + "data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/vialora.conf") << "social_id = a1\nsocial_first_name = Bartholomew "
                                                 "Maximilian\nsocial_last_name = Examplee-Longname\n";
    }

    // The settings opened from the map's Settings bubble (`signIn`: then "Play with friends",
    // answered yes), upright and then turned; the panel says who is signed in.
    void expectTidyRows(bool signIn, const std::string& identity) {
        std::string signing;
        if (signIn) {
            ASSERT_EQ(play(0, "3 tap 480 900\n4 dump-tree " + file("before.json") + "\n4.1 quit\n"), 0);
            const Panel before = settingsPanel(readTree(file("before.json")));
            const Row* button = rowNamed(before, "button 'Play with friends'");
            ASSERT_NE(button, nullptr);
            const WindowBox& box = button->box;
            signing = "3.4 answer yes\n3.5 tap " + std::to_string((box.left + box.right) / 2) + " " +
                      std::to_string(before.windowHeight - (box.bottom + box.top) / 2) + "\n";
        }
        ASSERT_EQ(play(0, "3 tap 480 900\n" + signing + "4 dump-tree " + file("upright.json") +
                              "\n4.1 rotate\n4.5 dump-tree " + file("turned.json") + "\n5 quit\n"),
                  0);
        for (const char* name : {"upright.json", "turned.json"}) {
            SCOPED_TRACE(std::string(name) + ", " + identity);
            const Json::Value tree = readTree(file(name));
            const Panel panel = settingsPanel(tree);
            const WindowBox& panelBox = panel.box;
            EXPECT_GE(panelBox.left, 0);
            EXPECT_GE(panelBox.bottom, 0);
            EXPECT_LE(panelBox.right, tree["w"].asFloat() * tree["sx"].asFloat());
            EXPECT_LE(panelBox.top, panel.windowHeight);
            EXPECT_NE(rowNamed(panel, identity), nullptr) << identity;
            EXPECT_EQ(rowNamed(panel, "button 'Sign out'") != nullptr, signIn);
            const std::vector<Row>& rows = panel.rows;
            float leftEdge = panelBox.right;
            for (const Row& row : rows) {
                if (row.leftAnchoredText) {
                    leftEdge = std::min(leftEdge, row.box.left);
                }
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                const WindowBox& box = rows[i].box;
                EXPECT_TRUE(box.left >= panelBox.left && box.right <= panelBox.right &&
                            box.bottom >= panelBox.bottom && box.top <= panelBox.top)
                    << rows[i].what << " leaves the panel";
                EXPECT_GE(box.left, leftEdge - kSlack) << rows[i].what << " starts left of the rows";
                if (rows[i].leftAnchoredText) {
                    EXPECT_NEAR(box.left, leftEdge, kSlack) << rows[i].what << " is off the left edge";
                }
                for (size_t j = i + 1; j < rows.size(); ++j) {
                    EXPECT_FALSE(box.overlaps(rows[j].box, kSlack))
                        << rows[i].what << " over " << rows[j].what;
                }
            }
        }
    }
};

TEST_F(SettingsLook, WithoutAnAccountTheRowsLieApartInsideThePanel) {
    expectTidyRows(false, "'Not signed in'");
}

TEST_F(SettingsLook, ForASignedInPlayerTheRowsLieApartInsideThePanel) {
    signInAsTester();
    expectTidyRows(true, "'Signed in as Bartholomew");
}

}  // namespace
