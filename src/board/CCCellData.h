#pragma once

#include <cstdint>

#include "board/GameVocabulary.h"

/// The record of one board cell. All fields travel together when a potion falls and are saved
/// together in the undo history. Eight bytes, so copies of the board and its snapshots stay small.
struct CCCellData {
    /// What lies in the cell: a colour letter "RYBGOV", "X" poison, "E" empty potion,
    /// "!" super potion, " " no cell, "N" never set.
    char code = CellCode::kNeverSet;
    /// 0 not set, 1 normal, 2 bomb, 3 zap, 4 super.
    int8_t type = 0;
    /// Emptied in the current wave, waiting to be refilled.
    bool destroyed = false;
    /// Cannot be swapped or fall; the next hit thaws it instead of destroying it.
    bool frozen = false;
    /// Remaining hits of a blocker over the cell (0: no blocker).
    int16_t blocked = 0;
    /// Contaminated: cannot be swapped, fall or match; the next hit cures it.
    bool radioactive = false;
    /// Already hit in the current destruction wave.
    bool affected = false;

    bool operator==(const CCCellData& other) const = default;
};
static_assert(sizeof(CCCellData) == 8);
