/*
 * Tests the border drawn round a board: thin light lines, each with a dark shadow outside it,
 * along the sides where a cell meets a hole or the outside. The checks go from small to large: the
 * size and place of single pieces, the list of pieces chosen for a neighbour mask, then whole
 * boards. For a whole board each cell is framed onto a bare node, whose children are sorted back
 * into lines and shadows, and every open side is searched for a line that covers it. The last test
 * does this for the level files on disk.
 */
#include "level/BoardFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "LogCapture.h"
#include "TextBoard.h"
#include "board/LevelFileReader.h"
#include "engine/LayerColor.h"
#include "state/CGameData.h"

namespace {

using Piece = BoardFrame::Piece;
using Side = BoardFrame::Side;
using Reach = BoardFrame::Reach;

// Shadows are expected at this z order and lines one above it, so a line covers a shadow where
// they overlap.
constexpr int kFrameZ = 62;

}  // namespace

// Pieces in failures read as the frame's names: "EdgeTop e=1".
void PrintTo(const BoardFrame::Piece& piece, std::ostream* out) {
    // Both tables are indexed by the enum's value, so their order has to follow Reach and Side.
    // This printer sits outside the unnamed namespace because GoogleTest finds PrintTo through the
    // namespace of the printed type.
    static const char* const kReaches[] = {"", "Edge", "Full"};
    static const char* const kSides[] = {"Top", "Bottom", "Left", "Right"};
    *out << kReaches[static_cast<int>(piece.reach)] << kSides[static_cast<int>(piece.side)];
    // Only an Edge piece prints its e; the other reaches are listed in the tables below without
    // one.
    if (piece.reach == BoardFrame::Reach::Edge) {
        *out << " e=" << piece.e;
    }
}

namespace {
// The expected rectangles below are worked out for this size; another value would need all of them
// redone.
constexpr int kBoardCell = 56;

// What a board layer holds after framing: lines and shadows, each in the order they were added.
struct Drawn {
    std::vector<Rect> lines;
    std::vector<Rect> shadows;
    // Children that match neither a line nor a shadow in z order, colour and opacity.
    int strangers = 0;
};

// Tells the pieces apart by z order, colour and opacity, as nothing else marks them. The
// rectangles are copied out, so the result outlives the board node. A child that is no LayerColor
// counts as a stranger whatever its colour.
Drawn drawnOn(const Node& board) {
    Drawn drawn;
    for (const auto& child : board.getChildren()) {
        const auto* layer = dynamic_cast<const LayerColor*>(child.get());
        const Rect rect(child->getPosition(), child->getContentSize());
        if (layer && child->getLocalZOrder() == kFrameZ + 1 && child->getColor() == Color3B(240, 220, 160) &&
            child->getOpacity() == 255) {
            drawn.lines.push_back(rect);
        } else if (layer && child->getLocalZOrder() == kFrameZ && child->getColor() == Color3B(0, 0, 0) &&
                   child->getOpacity() == 150) {
            drawn.shadows.push_back(rect);
        } else {
            ++drawn.strangers;
        }
    }
    return drawn;
}

// Goes up each column, from the left column to the right, which fixes the order of the rectangles.
// Holes are passed in as well and must add nothing.
Drawn frameWholeBoard(const CGrid& grid, float u) {
    const BoardFrame frame(kFrameZ, u);
    auto board = Node::create();
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            frame.addCellBorders(grid, {x, y}, *board, kBoardCell);
        }
    }
    return drawnOn(*board);
}

bool onBoard(const CGrid& grid, CCCell cell) {
    // The bounds are tested first, so the grid is never asked for the code of a cell outside it.
    return !grid.IsCellOutOfBounds(cell) && grid.cellToCode(cell) != CellCode::kHole;
}

// A side is covered when one line lies on the cell's edge along the side's whole length.
bool covered(const std::vector<Rect>& lines, bool horizontal, float edge, float from, float to) {
    // Half a pixel of tolerance for the placing of the lines, far less than a cell, so a line on
    // another cell's edge cannot match.
    constexpr float kSlack = 0.5f;
    for (const Rect& line : lines) {
        // "Across" is the direction of the line's thickness and "along" that of its length; the
        // flag swaps the axes so that one test serves all four sides.
        const float acrossMin = horizontal ? line.minY() : line.minX();
        const float acrossMax = horizontal ? line.maxY() : line.maxX();
        const float alongMin = horizontal ? line.minX() : line.minY();
        const float alongMax = horizontal ? line.maxX() : line.maxY();
        // For the left side of cell (5, 5) at u = 2, a line from x = 222 to 224 touches the edge
        // at 224, and it must also reach from y = 224 to 280. Two short lines that only together
        // span the side do not count.
        if (acrossMin <= edge + kSlack && acrossMax >= edge - kSlack && alongMin <= from + kSlack &&
            alongMax >= to - kSlack) {
            return true;
        }
    }
    return false;
}

// Every side of a board cell that faces a hole or the outside, unless a line covers it.
std::vector<std::string> openSidesWithoutLine(const CGrid& grid, const std::vector<Rect>& lines) {
    std::vector<std::string> gaps;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (!onBoard(grid, {x, y})) {
                continue;
            }
            // The board's lower-left corner is taken as (0, 0): cell (5, 5) runs from 4 x 56 = 224
            // to 280. The grid that was framed must have been placed there too.
            const float left = static_cast<float>((x - 1) * kBoardCell),
                        bottom = static_cast<float>((y - 1) * kBoardCell);
            const float right = left + kBoardCell, top = bottom + kBoardCell;
            // Edge is the coordinate the line has to lie on; from and to are the ends of the side
            // along it.
            const struct {
                CCCell neighbour;
                const char* name;
                bool horizontal;
                float edge, from, to;
            } sides[] = {{{x, y + 1}, "top", true, top, left, right},
                         {{x, y - 1}, "bottom", true, bottom, left, right},
                         {{x - 1, y}, "left", false, left, bottom, top},
                         {{x + 1, y}, "right", false, right, bottom, top}};
            for (const auto& side : sides) {
                if (!onBoard(grid, side.neighbour) &&
                    !covered(lines, side.horizontal, side.edge, side.from, side.to)) {
                    // Names cell and side, as in "5,5 top", so a failed comparison lists the gaps
                    // themselves.
                    gaps.push_back(std::to_string(x) + "," + std::to_string(y) + " " + side.name);
                }
            }
        }
    }
    return gaps;
}

struct PieceCase {
    const char* name;
    // The frame arrives as const, and the generic lambdas in the table take it that way, so the
    // border methods they call have to be const.
    std::function<void(const BoardFrame&, Vec2, Node&)> add;
    float u;
    Rect line;
    Rect shadow;
};

void PrintTo(const PieceCase& row, std::ostream* out) {
    *out << row.name;
}

class FramePiece : public ::testing::TestWithParam<PieceCase> {};

// The cell (5, 5) of a board of 56-pixel cells: centre (252, 252), half size 28.
TEST_P(FramePiece, IsALineBeforeItsShadowAtTheirSizesAndPlaces) {
    const PieceCase& piece = GetParam();
    auto board = Node::create();
    // The cell's edges lie at 252 - 28 = 224 and 252 + 28 = 280, the numbers that recur in the
    // table.
    piece.add(BoardFrame(kFrameZ, piece.u), {252, 252}, *board);
    const Drawn drawn = drawnOn(*board);
    EXPECT_EQ(drawn.strangers, 0);
    ASSERT_EQ(drawn.lines.size(), 1u);
    ASSERT_EQ(drawn.shadows.size(), 1u);
    EXPECT_EQ(drawn.lines[0], piece.line);
    EXPECT_EQ(drawn.shadows[0], piece.shadow);
}

// At u = 2.5, Top lies on y = 280 from 224 to 280, its shadow directly above. Edge lengthens the
// line at one end: e=1 starts it at 221.5, e=0 ends it at 282.5. Full does both, 61 long, and its
// shadow sticks out by 5 at each end. On the left and right an Edge piece lengthens only the
// shadow. With thin lines of 1.5 the right-hand places 280.375 and 281.875 are cut to 280 and 281.
INSTANTIATE_TEST_SUITE_P(
    Pieces, FramePiece,
    ::testing::Values(
        PieceCase{"Top",
                  [](auto& f, Vec2 c, Node& b) { f.addTopBorder(c, kBoardCell, b); },
                  2.5f,
                  {224, 280, 56, 2.5f},
                  {224, 282.5f, 56, 2.5f}},
        PieceCase{"EdgeTop e=1",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeTopBorder(c, kBoardCell, b, 1); },
                  2.5f,
                  {221.5f, 280, 58.5f, 2.5f},
                  {219, 282.5f, 61, 2.5f}},
        PieceCase{"EdgeTop e=0",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeTopBorder(c, kBoardCell, b, 0); },
                  2.5f,
                  {224, 280, 58.5f, 2.5f},
                  {224, 282.5f, 61, 2.5f}},
        PieceCase{"FullTop",
                  [](auto& f, Vec2 c, Node& b) { f.addFullTopBorder(c, kBoardCell, b); },
                  2.5f,
                  {221.5f, 280, 61, 2.5f},
                  {219, 282.5f, 66, 2.5f}},
        PieceCase{"Bottom",
                  [](auto& f, Vec2 c, Node& b) { f.addBottomBorder(c, kBoardCell, b); },
                  2.5f,
                  {224, 221.5f, 56, 2.5f},
                  {224, 219, 56, 2.5f}},
        PieceCase{"EdgeBottom e=1",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeBottomBorder(c, kBoardCell, b, 1); },
                  2.5f,
                  {221.5f, 221.5f, 58.5f, 2.5f},
                  {219, 219, 61, 2.5f}},
        PieceCase{"FullBottom",
                  [](auto& f, Vec2 c, Node& b) { f.addFullBottomBorder(c, kBoardCell, b); },
                  2.5f,
                  {221.5f, 221.5f, 61, 2.5f},
                  {219, 219, 66, 2.5f}},
        PieceCase{"Left",
                  [](auto& f, Vec2 c, Node& b) { f.addLeftBorder(c, kBoardCell, b); },
                  2.5f,
                  {221.5f, 224, 2.5f, 56},
                  {219, 224, 2.5f, 56}},
        PieceCase{"EdgeLeft e=1",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeLeftBorder(c, kBoardCell, b, 1); },
                  2.5f,
                  {221.5f, 224, 2.5f, 56},
                  {219, 221.5f, 2.5f, 58.5f}},
        PieceCase{"EdgeLeft e=0",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeLeftBorder(c, kBoardCell, b, 0); },
                  2.5f,
                  {221.5f, 224, 2.5f, 56},
                  {219, 224, 2.5f, 58.5f}},
        PieceCase{"FullLeft",
                  [](auto& f, Vec2 c, Node& b) { f.addFullLeftBorder(c, kBoardCell, b); },
                  2.5f,
                  {221.5f, 221.5f, 2.5f, 59.75f},
                  {219, 219, 2.5f, 63.5f}},
        // The right-hand pieces stand on whole pixels: 280.625 and 283.125 are cut to 280 and 283.
        PieceCase{"Right",
                  [](auto& f, Vec2 c, Node& b) { f.addRightBorder(c, kBoardCell, b); },
                  2.5f,
                  {280, 224, 2.5f, 56},
                  {283, 224, 2.5f, 56}},
        PieceCase{"Right, thin lines",
                  [](auto& f, Vec2 c, Node& b) { f.addRightBorder(c, kBoardCell, b); },
                  1.5f,
                  {280, 224, 1.5f, 56},
                  {281, 224, 1.5f, 56}},
        PieceCase{"EdgeRight e=1",
                  [](auto& f, Vec2 c, Node& b) { f.addEdgeRightBorder(c, kBoardCell, b, 1); },
                  2.5f,
                  {280, 224, 2.5f, 56},
                  {283, 221.5f, 2.5f, 58.5f}},
        PieceCase{"FullRight",
                  [](auto& f, Vec2 c, Node& b) { f.addFullRightBorder(c, kBoardCell, b); },
                  2.5f,
                  {280, 221.5f, 2.5f, 59.75f},
                  {283, 219, 2.5f, 63.5f}}));

// A mask and the exact list it must give; the order of the pieces is part of the comparison.
struct MaskCase {
    int mask;
    std::vector<Piece> pieces;
};

void PrintTo(const MaskCase& row, std::ostream* out) {
    *out << "mask 0x" << std::hex << row.mask;
}

class FrameMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FrameMask, ChoosesItsPiecesInOrder) {
    EXPECT_EQ(BoardFrame::piecesForMask(GetParam().mask), GetParam().pieces);
}

// Only the side is given; the other members keep their defaults, which make a plain piece.
constexpr Piece kTop{Side::Top}, kBottom{Side::Bottom}, kLeft{Side::Left}, kRight{Side::Right};

// Without bit 0x1 no row gives a piece. The rows show 0x2 closing the top, 0x8 the right, 0x20 the
// bottom and 0x80 the left: 0x13 has 0x2 set and frames right, bottom and left only. The remaining
// bits close no side but can change the reach, as 0x1 and 0x11 show. The plain fallback goes top,
// right, bottom, left; the designed shapes each have an order of their own.
INSTANTIATE_TEST_SUITE_P(
    Masks, FrameMask,
    ::testing::Values(
        // A lone cell.
        MaskCase{0x1, {{Side::Top, Reach::Full}, {Side::Bottom, Reach::Full}, kLeft, kRight}},
        // Inside a board, and no board cell at all.
        MaskCase{0x1ff, {}}, MaskCase{0x0, {}}, MaskCase{0x1fe, {}}, MaskCase{0x2a, {}},
        // Shapes the frame was designed for.
        MaskCase{0x3,
                 {{Side::Left, Reach::Edge, 1}, {Side::Right, Reach::Edge, 1}, {Side::Bottom, Reach::Full}}},
        MaskCase{0x11,
                 {{Side::Top, Reach::Full},
                  {Side::Bottom, Reach::Edge, 1},
                  {Side::Left, Reach::Full},
                  {Side::Right, Reach::Edge, 0}}},
        MaskCase{
            0x141,
            {{Side::Top, Reach::Edge, 0}, {Side::Bottom, Reach::Edge, 0}, kLeft, {Side::Right, Reach::Full}}},
        MaskCase{0x1c7, {{Side::Right, Reach::Edge, 1}, {Side::Bottom, Reach::Edge, 0}}},
        MaskCase{0x17d, {{Side::Left, Reach::Edge, 0}, kTop}}, MaskCase{0x1f9, {{Side::Top, Reach::Edge, 0}}},
        // Shapes it was not: a plain piece on each open side.
        MaskCase{0x5, {kTop, kRight, kBottom, kLeft}}, MaskCase{0x55, {kTop, kRight, kBottom, kLeft}},
        MaskCase{0x13, {kRight, kBottom, kLeft}}, MaskCase{0x4b, {kBottom, kLeft}},
        MaskCase{0x19b, {kBottom}}, MaskCase{0x1ef, {}}));

TEST(BoardFrame, ALoneCellIsFramedAllRound) {
    CGrid grid;
    layOutBoard(grid,
                {".........", ".........", ".........", ".........", "....#....", ".........", ".........",
                 ".........", "........."},
                kBoardCell);
    const Drawn drawn = frameWholeBoard(grid, 2.5f);
    // These are the pieces of mask 0x1 with the sizes from the table above. The full top and
    // bottom lines run from 221.5 to 282.5 and so close the corners, which lets the left and right
    // ones stay plain. The 80 holes around the cell add nothing.
    EXPECT_EQ(drawn.lines, (std::vector<Rect>{{221.5f, 280, 61, 2.5f},
                                              {221.5f, 221.5f, 61, 2.5f},
                                              {221.5f, 224, 2.5f, 56},
                                              {280, 224, 2.5f, 56}}));
    EXPECT_EQ(
        drawn.shadows,
        (std::vector<Rect>{
            {219, 282.5f, 66, 2.5f}, {219, 219, 66, 2.5f}, {219, 224, 2.5f, 56}, {283, 224, 2.5f, 56}}));
}

TEST(BoardFrame, AFullBoardIsFramedOnlyAlongItsOuterEdge) {
    CGrid grid;
    layOutBoard(grid, std::vector<std::string>(9, "#########"), kBoardCell);
    const Drawn drawn = frameWholeBoard(grid, 2.0f);
    EXPECT_EQ(drawn.strangers, 0);
    // Without any line the loop below would have nothing to check.
    EXPECT_FALSE(drawn.lines.empty());
    // The board is 504 pixels wide and this area runs from 1 to 503, so a line on the outer edge
    // stays clear of it, while one between two cells, say at x = 56, would cross it.
    const Rect inside(1, 1, 9 * kBoardCell - 2, 9 * kBoardCell - 2);
    for (const Rect& line : drawn.lines) {
        EXPECT_FALSE(line.intersectsRect(inside)) << line.origin.x << "," << line.origin.y;
    }
    EXPECT_EQ(openSidesWithoutLine(grid, drawn.lines), std::vector<std::string>{});
}

TEST(BoardFrame, EveryCellOfAStrangeShapeIsClosedOff) {
    CGrid grid;
    // Includes cells that touch only at their corners, and bridges and bays one cell wide, so that
    // many different masks come up on one board.
    layOutBoard(grid,
                {"#.#.#.#.#", ".#.#.#.#.", "##..##..#", "#.#...#.#", "####.####", "#...#...#", ".#.###.#.",
                 "#.#.#.#.#", "###...###"},
                kBoardCell);
    EXPECT_EQ(openSidesWithoutLine(grid, frameWholeBoard(grid, 2.0f).lines), std::vector<std::string>{});
}

// Every shipped level: no board cell leaves a side towards a hole or the outside without a line.
TEST(BoardFrame, EveryShippedLevelIsClosedAllRound) {
    LogCapture quiet;
    int levels = 0;
    // Looks only at the folder itself, in no fixed order; a missing folder throws and so fails the
    // test.
    for (const auto& entry : std::filesystem::directory_iterator(VIALORA_LEVELS_DIR)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        CGrid grid;
        int goalKinds = 0;
        // Cleared before every load, so that no level starts on run state left by the one before.
        GameData.resetLevelRun();
        ASSERT_TRUE(LevelFileReader().load(entry.path().string(), grid, goalKinds)) << entry.path();
        // Puts the board's corner at (0, 0) with 56-pixel cells, the same places
        // openSidesWithoutLine works out for itself.
        grid.SetLocation({0, 0}, {9.0f * kBoardCell, 9.0f * kBoardCell});
        EXPECT_EQ(openSidesWithoutLine(grid, frameWholeBoard(grid, 2.0f).lines), std::vector<std::string>{})
            << entry.path().filename();
        ++levels;
    }
    // Keeps the test from passing on an empty or half-filled folder, where the loop would find
    // little or nothing to check.
    EXPECT_GE(levels, 121);
}

}  // namespace
