/*
 * Tests the gradient tiles that fill a board's holes and the places around it: where they stand,
 * what colours they take and how those colours pulse. The fixture hangs one transparent board
 * layer in a running scene and lays out a grid with holes. A test then builds the mosaic, may name
 * a window size through showFor, steps frames and reads the tiles back from the two copies, one
 * for upright windows and one for wide ones. The pulse runs as a single action on each copy, not
 * on its tiles. The last tests need no scene and check only the colour picked for a level number.
 */
#include "level/BackgroundMosaic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "SceneFixture.h"
#include "TextBoard.h"
#include "engine/ColorBrightness.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/TintTo.h"
#include "level/MosaicBreath.h"
#include "state/CGameData.h"

namespace {

// Cell side in pixels. Tile positions are turned back into cells by dividing by it, so it has to
// be the size given to both the grid and the mosaic.
constexpr int kCell = 56;

// A ring of holes around a lone cell in the middle, and a notch in the lower left corner.
const std::vector<std::string> kHoledBoard = {"#########", "#########", "#########", "###...###", "###.#.###",
                                              "###...###", "#########", "#########", "..#######"};
// The ring has 8 holes and the notch 2, which leaves 71 board cells. A change to the drawing above
// must be matched here, because the expected tile counts are derived from this number.
constexpr int kHoledBoardCells = 81 - 8 - 2;

// Each test gets its own scene, board layer, grid and mosaic, while GameData is shared with the
// rest of the program. The mosaic starts unbuilt, so a test has to call build before it asks for
// tiles or copies.
class Mosaic : public SceneFixture {
protected:
    Mosaic() {
        driver().runScene(scene);
        scene->addChild(board);
        layOutBoard(grid, kHoledBoard, kCell);
    }

    // Passes the decoration source itself, so the draws of a build move GameData on. Calling it a
    // second time is a valid step: one test relies on that adding nothing.
    void build(int level = 1) { mosaic.build(*board, grid, kCell, level, GameData.decorationRandom); }

    // The cells a copy's tiles stand on.
    static std::vector<std::pair<int, int>> tileCells(const LayerColor& copy) {
        // Turns a tile's lower-left corner into a 1-based cell: 168 / 56 + 1 = 4, and -392 / 56 +
        // 1 = -6 left of the board. The integer division cuts towards zero, so negative places
        // come out right only because tiles stand on exact multiples of the cell.
        std::vector<std::pair<int, int>> cells;
        for (const auto& tile : copy.getChildren()) {
            const Vec2 corner = tile->getPosition();
            cells.emplace_back(static_cast<int>(corner.x) / kCell + 1,
                               static_cast<int>(corner.y) / kCell + 1);
        }
        return cells;
    }

    std::shared_ptr<Scene> scene = Scene::create();
    // Red with opacity 0: the copies are expected to show this same colour and opacity.
    std::shared_ptr<LayerColor> board = LayerColor::create({255, 0, 0, 0}, 9 * kCell, 9 * kCell);
    CGrid grid;
    BackgroundMosaic mosaic;
};

TEST_F(Mosaic, TwoInvisibleCopiesCoverTheBoardAboveThePotions) {
    build();
    // The null check has to be an ASSERT, as the lines after it dereference the copy.
    for (const LayerColor* copy : {mosaic.landscapeLayer(), mosaic.portraitLayer()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getParent(), board.get());
        EXPECT_EQ(copy->getLocalZOrder(), 61);
        EXPECT_EQ(copy->getPosition(), Vec2(0, 0));
        EXPECT_EQ(copy->getContentSize(), Size(9 * kCell, 9 * kCell));
        EXPECT_EQ(copy->getColor(), Color3B(255, 0, 0));
        EXPECT_EQ(copy->getOpacity(), 0);
    }
}

TEST_F(Mosaic, TilesCoverHolesAndEveryPlaceAroundTheBoardButNoBoardCell) {
    build();
    for (const LayerColor* copy : {mosaic.landscapeLayer(), mosaic.portraitLayer()}) {
        const auto cells = tileCells(*copy);
        // Places run from -6 to 15 on both axes, 22 each way, so a copy holds 484 - 71 = 413
        // tiles.
        EXPECT_EQ(cells.size(), static_cast<size_t>(22 * 22 - kHoledBoardCells));
        const std::set<std::pair<int, int>> distinct(cells.begin(), cells.end());
        EXPECT_EQ(distinct.size(), cells.size()) << "one tile per place";
        for (const auto& [x, y] : cells) {
            // The range tests come first, so the grid is asked only about cells from 1 to 9;
            // places outside the board never reach cellToCode.
            EXPECT_TRUE(x < 1 || x > 9 || y < 1 || y > 9 || grid.cellToCode({x, y}) == CellCode::kHole)
                << "a tile on the board cell " << x << "," << y;
            EXPECT_TRUE(x >= -6 && x <= 15 && y >= -6 && y <= 15) << x << "," << y;
        }
        // One sample of each kind of place: a hole of the ring, the notch, and the far upper-left
        // corner outside the board.
        EXPECT_TRUE(distinct.count({4, 5}) && distinct.count({1, 1}) && distinct.count({-6, 15}));
    }
}

TEST_F(Mosaic, ATileIsACellSizedGradientOfTheLevelColourThatPulses) {
    build(11);
    ASSERT_FALSE(mosaic.tiles().empty());
    for (const BackgroundMosaic::Tile& tile : mosaic.tiles()) {
        const LayerGradient& layer = *tile.layer;
        EXPECT_EQ(layer.getContentSize(), Size(kCell, kCell));
        EXPECT_EQ(layer.getLocalZOrder(), 1);
        EXPECT_EQ(layer.getVector(), Vec2(2, 4));
        // Whole multiples of the cell are also what tileCells needs for its division.
        EXPECT_EQ(static_cast<int>(layer.getPosition().x) % kCell, 0);
        // The muted tone of the level's red, (101, 30, 22), at 94 to 100 % at the start and 86 to
        // 92 % at the end.
        const Color4B start = layer.getStartColor(), end = layer.getEndColor();
        // Holds because no frame has been stepped since the build; once the pulse runs, the
        // layer's start colour moves away from the stored one.
        EXPECT_EQ(tile.startColour, start.rgb());
        // The bounds are the scaled tone with its fraction cut: 101 x 0.94 = 94.94 gives 94, and
        // 22 x 0.94 = 20.68 gives 20.
        EXPECT_TRUE(start.r >= 94 && start.r <= 101 && start.g >= 28 && start.g <= 30 && start.b >= 20 &&
                    start.b <= 22)
            << int(start.r) << "," << int(start.g) << "," << int(start.b);
        // In red the end range stops at 92 (101 x 0.92 = 92.92) and the start range begins at 94,
        // so each tile runs from a lighter colour to a darker one.
        EXPECT_TRUE(end.r >= 86 && end.r <= 92 && end.g >= 25 && end.g <= 27 && end.b >= 18 && end.b <= 20)
            << int(end.r) << "," << int(end.g) << "," << int(end.b);
        EXPECT_EQ(start.a, 255);
        EXPECT_EQ(end.a, 255);
        // Counted on the parent, before any showFor: each copy already has its one action straight
        // after the build.
        EXPECT_EQ(layer.getParent()->getNumberOfRunningActions(), 1u) << "its copy breathes every tile";
    }
}

TEST_F(Mosaic, BothCopiesAreBuiltAlike) {
    build();
    const auto& landscape = mosaic.landscapeLayer()->getChildren();
    const auto& portrait = mosaic.portraitLayer()->getChildren();
    ASSERT_EQ(landscape.size(), portrait.size());
    // Compares child by child, so the copies must agree in the order of their tiles as well as in
    // places and colours. The casts are unchecked and need every child of a copy to be a gradient.
    for (size_t i = 0; i < landscape.size(); ++i) {
        EXPECT_EQ(landscape[i]->getPosition(), portrait[i]->getPosition());
        EXPECT_EQ(static_cast<LayerGradient&>(*landscape[i]).getStartColor(),
                  static_cast<LayerGradient&>(*portrait[i]).getStartColor());
        EXPECT_EQ(static_cast<LayerGradient&>(*landscape[i]).getEndColor(),
                  static_cast<LayerGradient&>(*portrait[i]).getEndColor());
    }
    // The tile list covers both copies together, 826 tiles on this board.
    EXPECT_EQ(mosaic.tiles().size(), 2 * landscape.size());
}

// The pulse darkens the start colour to 92 % in 4.0 to 4.4 s, then brightens it to 106 % in 2.5 to
// 2.9 s, again and again; the end colour stays.
TEST_F(Mosaic, TheStartColourPulsesBetweenDimAndBright) {
    build(1);
    // The pulse is followed on one tile, with no showFor before it, so it must already be running
    // after build alone.
    const BackgroundMosaic::Tile& tile = mosaic.tiles().front();
    const Color3B c = tile.startColour;
    const Color3B dim = adjustColorBrightNess(c, BackgroundMosaic::kPulseDim);
    const Color3B bright = adjustColorBrightNess(c, BackgroundMosaic::kPulseBright);
    const Color4B end = tile.layer->getEndColor();

    // The -1 stands for "dim never seen" and fails the lower bound below.
    int firstDimFrame = -1, brightTimes = 0;
    bool wasBright = false;
    for (int frame = 1; frame <= 60 * 15; ++frame) {
        driver().stepFrames(1);
        const Color3B now = tile.layer->getStartColor().rgb();
        if (now == dim && firstDimFrame < 0) {
            firstDimFrame = frame;
        }
        // Counts entries into the bright colour, not frames spent on it: rounding can hold the
        // same colour for several frames in a row.
        brightTimes += now == bright && !wasBright ? 1 : 0;
        wasBright = now == bright;
        EXPECT_EQ(tile.layer->getEndColor(), end);
    }
    EXPECT_GE(firstDimFrame, 60 * 4 - 10) << "the rounded tint may land a few frames early";
    EXPECT_LE(firstDimFrame, 60 * 4.4 + 1);
    // The second cycle ends between 13.0 and 14.6 s and a third not before 19.5 s, so 15 s holds
    // exactly two.
    EXPECT_EQ(brightTimes, 2) << "two cycles of 6.5 to 7.3 s in 15 s";
}

TEST_F(Mosaic, TurningTheWindowShowsTheOtherCopyAndRebuildsNothing) {
    build();
    mosaic.showFor({540, 960});
    EXPECT_TRUE(mosaic.portraitLayer()->isVisible());
    EXPECT_FALSE(mosaic.landscapeLayer()->isVisible());
    const size_t boardChildren = board->getChildrenCount();
    const auto firstTile = mosaic.tiles().front().layer;

    // The second build on the same board must leave the first one's tiles in place; child count,
    // tile count and the identity of the first tile would each give a rebuild away.
    build();
    mosaic.showFor({960, 540});
    EXPECT_TRUE(mosaic.landscapeLayer()->isVisible());
    EXPECT_FALSE(mosaic.portraitLayer()->isVisible());
    EXPECT_EQ(board->getChildrenCount(), boardChildren);
    EXPECT_EQ(mosaic.tiles().size(), static_cast<size_t>(2 * (22 * 22 - kHoledBoardCells)));
    EXPECT_EQ(mosaic.tiles().front().layer, firstTile);

    mosaic.showFor({540, 960});
    EXPECT_TRUE(mosaic.portraitLayer()->isVisible());
}

// Only the shown copy breathes; after a turn of the window the other one takes the breath up and
// the copy now hidden holds its colours.
TEST_F(Mosaic, OnlyTheShownCopyPulses) {
    build();
    // Reads the start colours in child order, so two snapshots of one copy can be compared as
    // whole lists.
    const auto startColours = [](const LayerColor& copy) {
        std::vector<Color3B> colours;
        for (const auto& tile : copy.getChildren()) {
            colours.push_back(static_cast<LayerGradient&>(*tile).getStartColor().rgb());
        }
        return colours;
    };
    const LayerColor& portrait = *mosaic.portraitLayer();
    const LayerColor& landscape = *mosaic.landscapeLayer();
    // The return to the upright window checks that a copy which was hidden for a while starts to
    // pulse again.
    for (const Size window : {Size{540, 960}, Size{960, 540}, Size{540, 960}}) {
        mosaic.showFor(window);
        const LayerColor& shown = window.width > window.height ? landscape : portrait;
        const LayerColor& hidden = &shown == &portrait ? landscape : portrait;
        const auto shownBefore = startColours(shown), hiddenBefore = startColours(hidden);
        // The upright copy is shown for 3 s in all, less than the shortest darkening of 4.0 s, so
        // its colours are still moving when they are compared.
        driver().stepSeconds(1.5f);
        EXPECT_NE(startColours(shown), shownBefore) << window.width << "x" << window.height;
        EXPECT_EQ(startColours(hidden), hiddenBefore) << window.width << "x" << window.height;
    }
}

// A copy's one breath gives each tile, frame after frame, the colour a repeated dim-then-bright
// sequence of tints of its own would give it: with frames of uneven length, some longer than a
// whole tint (a window that stalled), and after the breath is stopped and run again.
TEST_F(Mosaic, ACopysBreathTintsEachTileAsItsOwnSequenceOfTintsWould) {
    const Color3B start{98, 29, 21}, dim = adjustColorBrightNess(start, 0.92f),
                                     bright = adjustColorBrightNess(start, 1.06f);
    constexpr float kDarken = 4.2f, kBrighten = 2.7f;
    auto own = LayerGradient::create({start, 255}, {start, 255});
    auto shared = LayerGradient::create({start, 255}, {start, 255});
    auto copy = Node::create();
    scene->addChild(own);
    scene->addChild(copy);
    copy->addChild(shared);
    // Both sides get the same targets and times, a cycle of 6.9 s. The sequence runs on its own
    // tile, the breath on the parent of the other.
    const auto tints = RepeatForever::create(Sequence::create(std::make_shared<TintTo>(kDarken, dim),
                                                              std::make_shared<TintTo>(kBrighten, bright)));
    const auto breath = std::make_shared<MosaicBreath>();
    breath->addTile(shared, dim, kDarken, bright, kBrighten);
    // The 4.3 s frame outlasts the darkening and the 7.0 s frame a whole cycle. One pass of the
    // nine takes 11.75 s, so the 900 frames of a run go through about 170 cycles.
    const float frames[] = {1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 0.25f, 1 / 60.0f, 4.3f, 1 / 60.0f, 7.0f, 0.1f};
    // The second run uses the same action objects again, on tiles left at whatever colour the
    // first run stopped at, so state kept from the first run would show.
    for (int run = 0; run < 2; ++run) {
        own->runAction(tints);
        copy->runAction(breath);
        for (int frame = 0; frame < 900; ++frame) {
            Director::instance().mainLoop(frames[frame % std::size(frames)]);
            ASSERT_EQ(shared->getColor(), own->getColor()) << "run " << run << ", frame " << frame;
        }
        own->stopAllActions();
        copy->stopAllActions();
    }
}

TEST_F(Mosaic, DrawsOnlyFromTheDecorationRandomSourceSoSeededBoardsReplay) {
    // Copies taken before the build serve as the reference: a source nobody drew from gives the
    // same next number as its copy.
    RandomSource boardRandom = GameData.randomSource;
    RandomSource decorations = GameData.decorationRandom;
    build();
    EXPECT_EQ(GameData.randomSource.next(), boardRandom.next());
    EXPECT_NE(GameData.decorationRandom.next(), decorations.next());
}

// Around the board the decade's colour is a calm tone: the same leading hue, darker and greyer,
// so the potions stand out from it.
TEST(MosaicTone, IsAMutedToneOfTheDecadesColour) {
    // Spread is the gap between the strongest and weakest channel, a measure of greyness. For
    // level 11 it is 200 for the base (200, 20, 0) and 101 - 22 = 79 for the muted tone, under the
    // limit of 120.
    const auto spread = [](Color3B c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    // Gives 0, 1 or 2 for red, green or blue; on a tie the earlier channel wins.
    const auto leading = [](Color3B c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); };
    // One level from each of the six decades that have a colour of their own.
    for (int level = 1; level <= 60; level += 10) {
        const Color3B base = BackgroundMosaic::baseColourForLevel(level);
        const Color3B muted = BackgroundMosaic::mutedColourForLevel(level);
        EXPECT_EQ(leading(muted), leading(base)) << "level " << level;
        EXPECT_LE(std::max({muted.r, muted.g, muted.b}), 185) << "level " << level;
        EXPECT_LT(spread(muted), spread(base) * 0.6) << "level " << level;
    }
}

struct DecadeCase {
    int level;
    Color3B colour;
};

// Checks the full colour, before it is muted for the tiles.
class MosaicColour : public ::testing::TestWithParam<DecadeCase> {};

TEST_P(MosaicColour, FollowsTheLevelsDecade) {
    EXPECT_EQ(BackgroundMosaic::baseColourForLevel(GetParam().level), GetParam().colour)
        << "level " << GetParam().level;
}

// Listed in the order the decades use them, from levels 1 to 10 onwards.
constexpr Color3B kBlue{0, 130, 235}, kRed{200, 20, 0}, kPurple{140, 0, 220}, kGold{255, 200, 0},
    kGreen{0, 200, 0}, kYellow{255, 230, 0};

// Rows up to 110 follow (level - 1) / 10 modulo 6: for 110 that is 10 modulo 6 = 4, green. Levels
// 1000 and 1001 do not: the same sum would give gold and green, while blue and red are expected.
// Zero and negative levels must give a colour too.
INSTANTIATE_TEST_SUITE_P(Levels, MosaicColour,
                         ::testing::Values(DecadeCase{1, kBlue}, DecadeCase{10, kBlue}, DecadeCase{11, kRed},
                                           DecadeCase{20, kRed}, DecadeCase{21, kPurple},
                                           DecadeCase{31, kGold}, DecadeCase{41, kGreen},
                                           DecadeCase{51, kYellow}, DecadeCase{61, kBlue},
                                           DecadeCase{110, kGreen}, DecadeCase{1000, kBlue},
                                           DecadeCase{1001, kRed}, DecadeCase{1010, kGreen},
                                           DecadeCase{0, kBlue}, DecadeCase{-25, kGreen}));

}  // namespace
