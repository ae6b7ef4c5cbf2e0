// The game in windows of every size, through the real game headless: the script's `size` makes
// the window a window manager would make, and the node tree tells where everything landed.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <tuple>

#include "LogCapture.h"
#include "NodeTreeFile.h"
#include "ScriptedGame.h"
#include "engine/image/Image.h"

namespace {

// Board layer, score, moves, goals (118 to 127), undo, shuffle, and the pause button.
constexpr int kBoardLayer = 110;
constexpr int kPanelTags[] = {101, 103, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 232, 233};
constexpr int kPauseMenu = 106;
constexpr int kPauseItem = 107;

// The bubbles' idle motion breathes by 1 % and leans by 1 degree.
constexpr float kBreathing = 2.0f;

struct Box {
    float left = 0;
    float bottom = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float top() const { return bottom + height; }
};

bool inside(const Box& box, float width, float height) {
    return box.left >= -kBreathing && box.bottom >= -kBreathing && box.right() <= width + kBreathing &&
           box.top() <= height + kBreathing;
}

bool overlaps(const Box& a, const Box& b) {
    return a.left + kBreathing < b.right() && b.left + kBreathing < a.right() &&
           a.bottom + kBreathing < b.top() && b.bottom + kBreathing < a.top();
}

// A node found in the tree, with the scale of everything above it and of itself.
struct Found {
    const Json::Value* node = nullptr;
    float scale = 1;
};

void find(const Json::Value& node, int tag, float scaleAbove, std::vector<Found>& found) {
    const float scale = scaleAbove * node["sx"].asFloat();
    if (node["tag"].asInt() == tag) {
        found.push_back({&node, scale});
    }
    for (const Json::Value& child : node["children"]) {
        find(child, tag, scale, found);
    }
}

std::vector<Found> findAll(const Json::Value& tree, int tag) {
    std::vector<Found> found;
    find(tree, tag, 1, found);
    return found;
}

// The window box of a node whose anchor is its lower-left corner (layers) or its centre.
Box boxOf(const Found& found, bool centred = false) {
    const Json::Value& node = *found.node;
    const float width = node["w"].asFloat() * found.scale;
    const float height = node["h"].asFloat() * found.scale;
    const float x = node["wx"].asFloat() - (centred ? width / 2 : 0);
    const float y = node["wy"].asFloat() - (centred ? height / 2 : 0);
    return {x, y, width, height};
}

class WindowSize : public ScriptedGame {
protected:
    // Each run on a new save: a run after another starts as the first did.
    int play(int level, const std::string& script, const std::string& movesLog = "") {
        HostOptions options;
        options.dataDir = "data" + std::to_string(runs++);
        options.movesLog = movesLog;
        return ScriptedGame::play(level, script, options);
    }

    std::string tree() const { return dir.path() + "tree.json"; }

    LogCapture quiet;
    int runs = 0;
};

struct Window {
    int width;
    int height;
};

class EverySize : public WindowSize, public ::testing::WithParamInterface<Window> {};

// Level 50 (a board with holes) in a window of the size: the board grows or shrinks with the
// window and fills most of its shorter side; every panel of the display stays in the window
// and off the board.
TEST_P(EverySize, TheBoardFillsTheWindowAndThePanelsStayBesideIt) {
    const auto [W, H] = GetParam();
    ASSERT_EQ(play(50, "3.0 size " + std::to_string(W) + "x" + std::to_string(H) + "\n3.5 dump-tree " +
                           tree() + "\n3.5 quit\n"),
              0);
    const Json::Value root = readTree(tree());
    const auto boards = findAll(root, kBoardLayer);
    ASSERT_EQ(boards.size(), 1u);
    const Box board = boxOf(boards.front());
    EXPECT_TRUE(inside(board, W, H)) << board.left << ", " << board.bottom << " side " << board.width;
    EXPECT_GE(board.width, 0.75f * std::min(W, H)) << "the board leaves the window empty";
    EXPECT_FLOAT_EQ(board.width, board.height);

    // The panels are the scene's own children (the goals bubble over the board shows goals too).
    const float sceneScale = root["sx"].asFloat();
    int panels = 0;
    for (const Json::Value& child : root["children"]) {
        const int tag = child["tag"].asInt();
        if (std::find(std::begin(kPanelTags), std::end(kPanelTags), tag) != std::end(kPanelTags) &&
            child["visible"].asBool()) {
            ++panels;
            const Box box = boxOf({&child, sceneScale * child["sx"].asFloat()});
            EXPECT_TRUE(inside(box, W, H)) << "panel " << tag << " at " << box.left << ", " << box.bottom;
            EXPECT_FALSE(overlaps(box, board)) << "panel " << tag << " at " << box.left << ", " << box.bottom;
        }
    }
    EXPECT_EQ(panels, 5);  // score, moves, the goal, undo, shuffle
    for (const Found& menu : findAll(root, kPauseMenu)) {
        Found item{nullptr, menu.scale};
        for (const Json::Value& child : (*menu.node)["children"]) {
            if (child["tag"].asInt() == kPauseItem) {
                item = {&child, menu.scale * child["sx"].asFloat()};
            }
        }
        ASSERT_NE(item.node, nullptr);
        const Box pause = boxOf(item, true);
        EXPECT_TRUE(inside(pause, W, H)) << pause.left << ", " << pause.bottom;
        EXPECT_FALSE(overlaps(pause, board))
            << pause.left << ", " << pause.bottom << " " << pause.width << " x " << pause.height << " board "
            << board.left << ", " << board.bottom << " " << board.width;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EverySize,
                         ::testing::Values(Window{540, 960}, Window{960, 540}, Window{400, 600},
                                           Window{600, 400}, Window{800, 900}, Window{900, 800},
                                           Window{1920, 1080}, Window{1080, 1920}),
                         [](const auto& window) {
                             return std::to_string(window.param.width) + "x" +
                                    std::to_string(window.param.height);
                         });

// The first node tagged `tag` under `node`, with the scale of everything above it and of itself.
Found firstTagged(const Json::Value& node, int tag, float scale) {
    std::vector<Found> found;
    find(node, tag, scale / node["sx"].asFloat(), found);
    return found.empty() ? Found{} : found.front();
}

// Level 11 on a new save, its Shuffle and Undo still locked, in a window of the size: the two
// bubbles stand apart and each padlock lies below its caption.
TEST_P(EverySize, TheShuffleAndUndoBubblesStandApartWithTheirPadlocksBelowTheCaptions) {
    const auto [W, H] = GetParam();
    ASSERT_EQ(play(11, "3.0 size " + std::to_string(W) + "x" + std::to_string(H) + "\n3.5 dump-tree " +
                           tree() + "\n3.5 quit\n"),
              0);
    const Json::Value root = readTree(tree());
    // Panel, its bubble button's menu, caption and padlock.
    const std::array<std::array<int, 4>, 2> powerUps = {{{233, 231, 239, 237}, {232, 230, 240, 238}}};
    std::vector<Box> bubbles;
    for (const auto& [panelTag, menuTag, captionTag, padlockTag] : powerUps) {
        const Found panel = firstTagged(root, panelTag, root["sx"].asFloat());
        ASSERT_NE(panel.node, nullptr) << panelTag;
        const Found menu = firstTagged(*panel.node, menuTag, panel.scale);
        ASSERT_NE(menu.node, nullptr) << menuTag;
        const Json::Value& item = (*menu.node)["children"][0];
        bubbles.push_back(boxOf({&item, menu.scale * item["sx"].asFloat()}, true));
        EXPECT_TRUE(inside(bubbles.back(), W, H)) << panelTag << " at " << bubbles.back().left;
        const Found caption = firstTagged(*panel.node, captionTag, panel.scale);
        const Found padlock = firstTagged(item, padlockTag, menu.scale * item["sx"].asFloat());
        ASSERT_NE(caption.node, nullptr) << captionTag;
        ASSERT_NE(padlock.node, nullptr) << padlockTag;
        const Box captionBox = boxOf(caption, true);
        const Box padlockBox = boxOf(padlock, true);
        EXPECT_LE(padlockBox.top(), captionBox.bottom + kBreathing) << "padlock " << padlockTag;
        EXPECT_LE(captionBox.width, bubbles.back().width) << "caption " << captionTag;
    }
    EXPECT_FALSE(overlaps(bubbles[0], bubbles[1])) << bubbles[0].left << ", " << bubbles[0].bottom << " and "
                                                   << bubbles[1].left << ", " << bubbles[1].bottom;
}

// A drag from board cell (3, 8) to (4, 8) at 8 s, at window pixels from the top-left of a
// window `windowHeight` high, where the board shows in the box.
std::string dragScript(const Box& board, int windowHeight, const std::string& before) {
    const auto point = [&](int x, int y) {
        const float cell = board.width / 9;
        const int px = static_cast<int>(board.left + cell * (static_cast<float>(x) - 0.5f));
        const int py = static_cast<int>(board.bottom + cell * (static_cast<float>(y) - 0.5f));
        return std::to_string(px) + " " + std::to_string(windowHeight - py);
    };
    return before + "8 down " + point(3, 8) + "\n8.05 move " + point(4, 8) + "\n8.15 up " + point(4, 8) +
           "\n12 quit\n";
}

std::string firstMove(const std::string& movesLog) {
    std::ifstream in(movesLog);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("{\"move\":1,", 0) == 0) {
            return line;
        }
    }
    return "";
}

// Level 2's first swap dragged across the board of a 540 x 960 window, and again after the
// window became 800 x 900 (the finger where the board now shows those cells): the same swap,
// the same board after it.
TEST_F(WindowSize, ADragOnAResizedBoardSwapsTheCellsUnderTheFinger) {
    const Box standard{18, 228, 504, 504};
    const std::string before = dir.path() + "before.log";
    ASSERT_EQ(play(2, dragScript(standard, 960, ""), before), 0);
    ASSERT_NE(firstMove(before).find("\"swap\":[3,8,4,8]"), std::string::npos) << firstMove(before);

    ASSERT_EQ(play(2, "3.0 size 800x900\n3.5 dump-tree " + tree() + "\n"), 0);
    const Json::Value resizedTree = readTree(tree());
    const auto boards = findAll(resizedTree, kBoardLayer);
    ASSERT_EQ(boards.size(), 1u);
    const Box resized = boxOf(boards.front());
    ASSERT_GT(resized.width, standard.width);

    const std::string after = dir.path() + "after.log";
    ASSERT_EQ(play(2, dragScript(resized, 900, "3.0 size 800x900\n"), after), 0);
    EXPECT_EQ(firstMove(after), firstMove(before));
}

// The map, and the start popup over it, follow the window to another size and shape.
TEST_F(WindowSize, TheMapAndItsPopupFollowTheWindow) {
    // Level 1's button opens its start popup; then the window changes.
    ASSERT_EQ(play(0, "3.0 tap 270 791\n4.0 size 1000x600\n5.0 dump-tree " + tree() + "\n5.0 quit\n"), 0);
    const Json::Value root = readTree(tree());
    bool mapSeen = false;
    bool popupSeen = false;
    const std::function<void(const Json::Value&, float)> walk = [&](const Json::Value& node, float above) {
        const float scale = above * node["sx"].asFloat();
        const std::string type = node["type"].asString();
        if (type == "MapScene") {
            mapSeen = true;
            // A column as upright as the launch window, in the middle, the scenery beside it.
            const float width = node["w"].asFloat() * scale;
            EXPECT_NEAR(width, std::floor(600 * 540.0f / 960.0f), 1) << "the map's column";
            EXPECT_NEAR(node["wx"].asFloat() + width / 2, 500, 1) << "the map's column";
        }
        if (type == "CCMenuPopup") {
            popupSeen = true;
            const Box box = boxOf({&node, scale}, true);
            EXPECT_TRUE(inside(box, 1000, 600))
                << box.left << ", " << box.bottom << " " << box.width << " x " << box.height;
            EXPECT_NEAR(box.left + box.width / 2, 500, 1);
        }
        for (const Json::Value& child : node["children"]) {
            walk(child, scale);
        }
    };
    walk(root, 1);
    EXPECT_TRUE(mapSeen);
    EXPECT_TRUE(popupSeen);
}

// A size below the smallest window is raised to it, as the window's minimum makes a window
// manager do: upright 360 x 480, turned 480 x 360.
TEST_F(WindowSize, ASizeBelowTheSmallestIsRaisedToIt) {
    const std::string upright = dir.path() + "upright.png";
    const std::string turned = dir.path() + "turned.png";
    ASSERT_EQ(play(2, "3.0 size 200x300\n3.2 screenshot " + upright + "\n3.4 size 300x200\n3.6 screenshot " +
                          turned + "\n3.6 quit\n"),
              0);
    for (const auto& [file, width, height] : {std::tuple{upright, 360, 480}, std::tuple{turned, 480, 360}}) {
        const auto shot = Image::loadPng(file);
        ASSERT_TRUE(shot) << file;
        EXPECT_EQ(shot->width(), width);
        EXPECT_EQ(shot->height(), height);
    }
    EXPECT_TRUE(quiet.contains("A window of 200 x 300 is below the smallest; it takes 360 x 480"));
}

}  // namespace
