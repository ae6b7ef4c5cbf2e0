// The settings as a player opens them from the map, headless: upright and on its side, for a
// player signed in and for one who is not, every row of the panel lies inside the panel, the
// panel inside the window, no two rows overlap and the rows start on one left edge. The credits
// reached from there keep each card's lines inside it.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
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

// The shown box of the first node the tree holds for which `wanted` holds, anchored as it is.
std::optional<WindowBox> firstBox(const Json::Value& tree,
                                  const std::function<bool(const Json::Value&)>& wanted) {
    const std::vector<PlacedNode> found = findNodes(tree, wanted);
    if (found.empty()) {
        return std::nullopt;
    }
    return boxOf(*found.front().node, found.front().sx, found.front().sy);
}

bool isLabel(const Json::Value& node, const std::string& text) {
    return node["type"].asString() == "Label" && node.get("text", "").asString() == text;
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

// Upright the panel stands as far below the window's top as above the corner buttons, its
// groups spread over the height rather than blue space above it, and the Mute buttons keep the
// width for captions as large as the other buttons' own.
TEST_F(SettingsLook, UprightThePanelStandsMidwayAboveTheCornerButtonsAndMuteReadsAsLargeAsTheRest) {
    ASSERT_EQ(play(0, "3 tap 480 900\n4 dump-tree " + file("upright.json") + "\n4.1 quit\n"), 0);
    const Json::Value tree = readTree(file("upright.json"));
    const Panel panel = settingsPanel(tree);
    const auto credits = firstBox(tree, [](const Json::Value& node) {
        if (node["type"].asString() != "MenuItemSprite") {
            return false;
        }
        const Json::Value& children = node["children"];
        return std::any_of(children.begin(), children.end(),
                           [](const Json::Value& child) { return isLabel(child, "Credits"); });
    });
    ASSERT_TRUE(credits.has_value());
    const float above = panel.windowHeight - panel.box.top;
    const float below = panel.box.bottom - credits->top;
    EXPECT_GT(below, 0) << "the panel lies over the corner buttons";
    EXPECT_NEAR(above, below, 0.05f * panel.windowHeight);

    // A caption takes half its button's height unless its button is too narrow for it.
    const std::vector<PlacedNode> mutes =
        findNodes(tree, [](const Json::Value& node) { return isLabel(node, "Mute"); });
    ASSERT_FALSE(mutes.empty());
    for (const PlacedNode& caption : mutes) {
        ASSERT_NE(caption.parent, nullptr);
        const float buttonSy = caption.sy / (*caption.node)["sy"].asFloat();
        const float buttonHeight = (*caption.parent)["h"].asFloat() * buttonSy;
        EXPECT_GE((*caption.node)["h"].asFloat() * caption.sy, 0.48f * buttonHeight)
            << "a small Mute caption";
    }
}

// Each credit card's lines lie inside it, one under another, the last with at least the room
// below it that the first has above it, on the phone and on the large tablet.
TEST_F(SettingsLook, EveryCreditLineLiesInsideItsCard) {
    // The map's Settings bubble, then the settings' Credits bubble, at each window's pixels.
    for (const auto& [width, height, device, taps, name] :
         {std::tuple{540, 960, HostOptions::Device::Window, "3 tap 480 900\n4 tap 60 910\n", "phone"},
          std::tuple{768, 1024, HostOptions::Device::TabletHd, "3 tap 620 900\n4 tap 87 952\n",
                     "large-tablet"}}) {
        SCOPED_TRACE(name);
        const std::string tree = file(std::string(name) + ".json");
        ASSERT_EQ(play(0, std::string(taps) + "5 dump-tree " + tree + "\n5.1 quit\n",
                       inWindow(width, height, device, name)),
                  0);
        const Json::Value root = readTree(tree);
        const std::vector<PlacedNode> cards = findNodes(root, [](const Json::Value& node) {
            const Json::Value& children = node["children"];
            return node["type"].asString() == "MenuItemSprite" &&
                   std::count_if(children.begin(), children.end(), [](const Json::Value& child) {
                       return child["type"].asString() == "Label";
                   }) == 3;
        });
        ASSERT_FALSE(cards.empty()) << "no credits shown";
        for (const PlacedNode& card : cards) {
            const WindowBox box = boxOf(*card.node, card.sx, card.sy);
            std::vector<WindowBox> lines;
            std::string title;
            for (const Json::Value& child : (*card.node)["children"]) {
                if (child["type"].asString() == "Label") {
                    lines.push_back(
                        boxOf(child, card.sx * child["sx"].asFloat(), card.sy * child["sy"].asFloat()));
                    title = title.empty() ? child.get("text", "").asString() : title;
                }
            }
            for (size_t line = 1; line < lines.size(); ++line) {
                EXPECT_LE(lines[line].top, lines[line - 1].bottom + kSlack) << title << ": line " << line + 1;
            }
            const float above = box.top - lines.front().top;
            EXPECT_GT(above, 0) << title;
            EXPECT_GE(lines.back().bottom - box.bottom, above - kSlack) << title;
        }
    }
}

}  // namespace
