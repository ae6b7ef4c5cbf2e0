#pragma once

#include <array>
#include <cstddef>

#include "board/CCCellData.h"

/// The 11 x 11 cell records of a board: the 9 x 9 playing field and the border ring around it
/// (index 0 and 10), which exists but is never played.
class CCCellDataArray {
public:
    static constexpr int kSide = 11;

    /// The record at (x, y), each 0 to 10. Outside that range the error is logged
    /// ("Array index out of bounds!!!!!!!!") and a detached scratch record is answered, so the
    /// board itself is never read or written there.
    CCCellData& Get(int x, int y) {
        return IsInside(x, y) ? records_[static_cast<std::size_t>(x * kSide + y)] : outsideRecord();
    }
    const CCCellData& Get(int x, int y) const {
        return IsInside(x, y) ? records_[static_cast<std::size_t>(x * kSide + y)] : blankRecord();
    }

    static constexpr bool IsInside(int x, int y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }

    bool operator==(const CCCellDataArray& other) const { return records_ == other.records_; }

private:
    CCCellData& outsideRecord();
    static const CCCellData& blankRecord();

    std::array<CCCellData, kSide * kSide> records_{};
    CCCellData outside_{};
};
