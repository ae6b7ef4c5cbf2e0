// Which frame pieces a board cell gets, by the neighbourhood mask of CGrid::getCellProperty:
// bit 0 the cell itself, then its neighbours clockwise from above (2 above, 8 right, 32 below,
// 128 left, and the diagonals between them).
#include <algorithm>
#include <vector>

#include "level/BoardFrame.h"

namespace {

using Piece = BoardFrame::Piece;
using Side = BoardFrame::Side;
using Reach = BoardFrame::Reach;

constexpr int kOnBoard = 0x1;
constexpr int kAbove = 0x2;
constexpr int kRight = 0x8;
constexpr int kBelow = 0x20;
constexpr int kLeft = 0x80;

constexpr Piece top{Side::Top};
constexpr Piece bottom{Side::Bottom};
constexpr Piece left{Side::Left};
constexpr Piece right{Side::Right};
constexpr Piece fullTop{Side::Top, Reach::Full};
constexpr Piece fullBottom{Side::Bottom, Reach::Full};
constexpr Piece fullLeft{Side::Left, Reach::Full};
constexpr Piece fullRight{Side::Right, Reach::Full};
constexpr Piece edgeTop(float e) {
    return {Side::Top, Reach::Edge, e};
}
constexpr Piece edgeBottom(float e) {
    return {Side::Bottom, Reach::Edge, e};
}
constexpr Piece edgeLeft(float e) {
    return {Side::Left, Reach::Edge, e};
}
constexpr Piece edgeRight(float e) {
    return {Side::Right, Reach::Edge, e};
}

struct MaskRow {
    std::vector<int> masks;
    std::vector<Piece> pieces;
};

// The shapes the board's drawing was designed for; each row's pieces in drawing order.
const std::vector<MaskRow>& designedMasks() {
    static const std::vector<MaskRow> rows = {
        {{0x1}, {fullTop, fullBottom, left, right}},
        {{0x3, 0x7, 0x103, 0x107}, {edgeLeft(1), edgeRight(1), fullBottom}},
        {{0x9, 0xd, 0x19, 0x1d}, {edgeTop(1), fullLeft, edgeBottom(1)}},
        {{0xb, 0xf, 0x1f, 0x10f, 0x11f}, {edgeLeft(1), edgeBottom(1)}},
        {{0x11}, {fullTop, edgeBottom(1), fullLeft, edgeRight(0)}},
        {{0x15}, {edgeTop(1), edgeBottom(1), fullLeft, right}},
        {{0x21, 0x31, 0x61, 0x71}, {fullTop, edgeLeft(0), edgeRight(0)}},
        {{0x23, 0x27, 0x33, 0x37, 0x63, 0x73, 0x123, 0x127, 0x163, 0x177}, {left, right}},
        {{0x29, 0x39, 0x3d, 0x79, 0x7d}, {edgeTop(1), edgeLeft(0)}},
        {{0x2b, 0x2f, 0x3b, 0x3f, 0x7f, 0x13f, 0x16b, 0x16f, 0x17b, 0x17f}, {left}},
        {{0x41}, {fullTop, edgeBottom(0), edgeLeft(0), fullRight}},
        {{0x51}, {fullTop, bottom, edgeLeft(0), edgeRight(0)}},
        {{0x81, 0xc1, 0x181, 0x1c1}, {edgeTop(0), fullRight, edgeBottom(0)}},
        {{0x83, 0x183, 0x187, 0x1c3, 0x1c7}, {edgeRight(1), edgeBottom(0)}},
        {{0x89, 0x8d, 0x99, 0x9d, 0xc9, 0xd9, 0x189, 0x18d, 0x1c9, 0x1dd}, {top, bottom}},
        {{0x8b, 0x8f, 0x18b, 0x18f, 0x1df}, {bottom}},
        {{0xa1, 0xe1, 0xf1, 0x1e1, 0x1f1}, {edgeTop(0), edgeRight(0)}},
        {{0xa3, 0xb7, 0xe3, 0xf7, 0x1a3, 0x1b7, 0x1e3, 0x1e7, 0x1f3, 0x1f7}, {right}},
        {{0xa9, 0xb9, 0xe9, 0xf9, 0x1fd}, {top}},
        {{0xfd}, {edgeTop(1)}},
        {{0x141}, {edgeTop(0), edgeBottom(0), left, fullRight}},
        {{0x155}, {top, bottom, left, right}},
        {{0x15f}, {edgeLeft(1), bottom}},
        {{0x175}, {top, left, right}},
        {{0x17d}, {edgeLeft(0), top}},
        {{0x19f}, {edgeBottom(1)}},
        {{0x1cf}, {edgeBottom(0)}},
        {{0x1d7}, {edgeRight(1), bottom}},
        {{0x1f5}, {edgeRight(0), top}},
        {{0x1f9}, {edgeTop(0)}},
    };
    return rows;
}

// A board cell of a shape the designed rows leave out still needs a line on every side that
// faces a hole or the outside, or the frame shows a gap there.
std::vector<Piece> plainPiecesOnOpenSides(int mask) {
    std::vector<Piece> pieces;
    if ((mask & kAbove) == 0) {
        pieces.push_back(top);
    }
    if ((mask & kRight) == 0) {
        pieces.push_back(right);
    }
    if ((mask & kBelow) == 0) {
        pieces.push_back(bottom);
    }
    if ((mask & kLeft) == 0) {
        pieces.push_back(left);
    }
    return pieces;
}

}  // namespace

std::vector<BoardFrame::Piece> BoardFrame::piecesForMask(int mask) {
    if ((mask & kOnBoard) == 0) {
        return {};
    }
    for (const MaskRow& row : designedMasks()) {
        if (std::find(row.masks.begin(), row.masks.end(), mask) != row.masks.end()) {
            return row.pieces;
        }
    }
    return plainPiecesOnOpenSides(mask);
}
