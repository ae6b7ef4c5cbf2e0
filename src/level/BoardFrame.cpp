#include "level/BoardFrame.h"

#include <cmath>

#include "board/CGrid.h"
#include "engine/LayerColor.h"

namespace {

// A distance from the cell's centre across its side: so many half cells plus so many line widths.
struct Across {
    double halves;
    double widths;
};

// Where a side's line and shadow lie across it. The right-hand pieces sit on whole pixels.
struct SideShape {
    bool horizontal;
    Across line;
    Across shadow;
    bool wholePixels;
};

// How far a rectangle starts before the side's start and how much longer than the side it is,
// in line widths; `backE` is the share of the start that the piece's e decides.
struct Extent {
    double back;
    double backE;
    double extra;
};

struct ReachShape {
    Extent line;
    Extent shadow;
};

constexpr SideShape kSides[] = {
    /* Top */ {true, {1, 0}, {1, 1}, false},
    /* Bottom */ {true, {-1, -1}, {-1, -2}, false},
    /* Left */ {false, {-1, -1}, {-1, -2}, false},
    /* Right */ {false, {1, 0.25}, {1, 1.25}, true},
};

// Reaches along top and bottom sides, then along left and right sides, each Plain, Edge, Full.
constexpr ReachShape kHorizontalReaches[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 1, 1}, {0, 2, 2}},
    {{1, 0, 2}, {2, 0, 4}},
};
constexpr ReachShape kVerticalReaches[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 0, 0}, {0, 1, 1}},
    {{1, 0, 1.5}, {2, 0, 3}},
};

// One rectangle of a piece in the board's coordinates, from the cell's centre, its half size h,
// its size s and the line width u; sums in double precision.
Rect pieceRect(const SideShape& side, Across across, Extent extent, Vec2 centre, int s, float e, double u) {
    const int h = s / 2;
    const double alongCentre = side.horizontal ? centre.x : centre.y;
    const double acrossCentre = side.horizontal ? centre.y : centre.x;
    const double start = alongCentre - h - (extent.back * u + extent.backE * e * u);
    const double length = s + extent.extra * u;
    double offset = acrossCentre + across.halves * h + across.widths * u;
    if (side.wholePixels) {
        offset = std::trunc(offset);
    }
    if (side.horizontal) {
        return {static_cast<float>(start), static_cast<float>(offset), static_cast<float>(length),
                static_cast<float>(u)};
    }
    return {static_cast<float>(offset), static_cast<float>(start), static_cast<float>(u),
            static_cast<float>(length)};
}

void addRect(Node& board, Color4B colour, const Rect& rect, int z) {
    auto layer = LayerColor::create(colour, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    board.addChild(layer, z);
}

}  // namespace

void BoardFrame::addCellBorders(const CGrid& grid, CCCell cell, Node& board, int s) const {
    const Vec2 centre = grid.cellToLocation(cell);
    for (const Piece& piece : piecesForMask(grid.getCellProperty(cell))) {
        addPiece(piece, centre, s, board);
    }
}

void BoardFrame::addPiece(Piece piece, Vec2 centre, int s, Node& board) const {
    const SideShape& side = kSides[static_cast<int>(piece.side)];
    const ReachShape& reach =
        (side.horizontal ? kHorizontalReaches : kVerticalReaches)[static_cast<int>(piece.reach)];
    addRect(board, kLineColour, pieceRect(side, side.line, reach.line, centre, s, piece.e, u_), frameZ_ + 1);
    addRect(board, kShadowColour, pieceRect(side, side.shadow, reach.shadow, centre, s, piece.e, u_),
            frameZ_);
}
