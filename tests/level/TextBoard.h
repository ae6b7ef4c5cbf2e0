#pragma once

#include <string>
#include <vector>

#include "board/CGrid.h"
#include "board/GameVocabulary.h"

/// Lays out a board's shape from nine rows of text, the top row first: '#' a board cell (a red
/// potion), '.' a hole. The board's cells are `cellSize` pixels wide, its origin at (0, 0).
inline void layOutBoard(CGrid& grid, const std::vector<std::string>& rowsFromTop, int cellSize) {
    for (int y = 1; y <= 9; ++y) {
        const std::string& row = rowsFromTop.at(static_cast<size_t>(9 - y));
        for (int x = 1; x <= 9; ++x) {
            const char code = row.at(static_cast<size_t>(x - 1)) == '#' ? CellCode::kRed : CellCode::kHole;
            grid.cellSetCode({x, y}, code, false);
        }
    }
    grid.SetLocation({0, 0}, {9.0f * cellSize, 9.0f * cellSize});
}
