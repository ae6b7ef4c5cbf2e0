#pragma once

#include <vector>

#include "board/CCCell.h"
#include "engine/Color4B.h"
#include "platform/Geometry.h"

class CGrid;
class Node;

/// The frame around a level board's shape: a light line with a dark shadow behind it along
/// every edge where a board cell meets a hole or the outside. Each cell's neighbourhood
/// (CGrid::getCellProperty) chooses its pieces. A piece runs along one side of the cell: just
/// that side (plain), a little past one end (edge) or past both ends (full), so that the
/// pieces of neighbouring cells close the corners between them.
///
///     const BoardFrame frame(frameZ, GameData.layoutScale);
///     frame.addCellBorders(grid, CCCell(x, y), *boardLayer, tileSize);   // for every cell
class BoardFrame {
public:
    /// The colours of the frame's line and of its shadow (the keyboard's cursor wears them too).
    static constexpr Color4B kLineColour{240, 220, 160, 255};
    static constexpr Color4B kShadowColour{0, 0, 0, 150};

    enum class Side { Top, Bottom, Left, Right };
    enum class Reach { Plain, Edge, Full };
    /// One piece of frame. `e` matters for edge pieces only: 1 reaches past the left end of a
    /// top or bottom side and past the lower end of a left or right side, 0 past the other end.
    struct Piece {
        Side side = Side::Top;
        Reach reach = Reach::Plain;
        float e = 0.0f;

        bool operator==(const Piece& other) const = default;
    };

    /// Lines go to the board at z `frameZ` + 1, their shadows at `frameZ`; `layoutScale` is the
    /// thickness of a line.
    BoardFrame(int frameZ, float layoutScale) : frameZ_(frameZ), u_(layoutScale) {}

    /// Adds the pieces the cell's neighbourhood asks for, around the cell's centre on a board of
    /// cells `s` pixels wide (a cell off the board or a hole gets none).
    void addCellBorders(const CGrid& grid, CCCell cell, Node& board, int s) const;

    /// The pieces of a neighbourhood mask (CGrid::getCellProperty), in drawing order.
    static std::vector<Piece> piecesForMask(int mask);

    /// Adds one piece (a line and its shadow) along a side of the cell centred at `centre`.
    void addPiece(Piece piece, Vec2 centre, int s, Node& board) const;

    void addTopBorder(Vec2 c, int s, Node& board) const { addPiece({Side::Top}, c, s, board); }
    void addBottomBorder(Vec2 c, int s, Node& board) const { addPiece({Side::Bottom}, c, s, board); }
    void addLeftBorder(Vec2 c, int s, Node& board) const { addPiece({Side::Left}, c, s, board); }
    void addRightBorder(Vec2 c, int s, Node& board) const { addPiece({Side::Right}, c, s, board); }
    void addEdgeTopBorder(Vec2 c, int s, Node& board, float e) const {
        addPiece({Side::Top, Reach::Edge, e}, c, s, board);
    }
    void addEdgeBottomBorder(Vec2 c, int s, Node& board, float e) const {
        addPiece({Side::Bottom, Reach::Edge, e}, c, s, board);
    }
    void addEdgeLeftBorder(Vec2 c, int s, Node& board, float e) const {
        addPiece({Side::Left, Reach::Edge, e}, c, s, board);
    }
    void addEdgeRightBorder(Vec2 c, int s, Node& board, float e) const {
        addPiece({Side::Right, Reach::Edge, e}, c, s, board);
    }
    void addFullTopBorder(Vec2 c, int s, Node& board) const {
        addPiece({Side::Top, Reach::Full}, c, s, board);
    }
    void addFullBottomBorder(Vec2 c, int s, Node& board) const {
        addPiece({Side::Bottom, Reach::Full}, c, s, board);
    }
    void addFullLeftBorder(Vec2 c, int s, Node& board) const {
        addPiece({Side::Left, Reach::Full}, c, s, board);
    }
    void addFullRightBorder(Vec2 c, int s, Node& board) const {
        addPiece({Side::Right, Reach::Full}, c, s, board);
    }

private:
    int frameZ_;
    float u_;
};
