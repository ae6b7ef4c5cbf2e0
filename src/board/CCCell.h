#pragma once

/// A board cell by value: column x and row y, each 1 to 9 on the playing field, row 1 at the
/// bottom. (0, 0) stands for "no cell" in lists of cells.
struct CCCell {
    int x = 0;
    int y = 0;

    constexpr CCCell() = default;
    constexpr CCCell(int column, int row) : x(column), y(row) {}

    /// True when both coordinates are non-zero.
    constexpr bool IsSet() const { return x != 0 && y != 0; }
    constexpr bool operator==(const CCCell& other) const = default;
};
