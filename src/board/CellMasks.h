#pragma once

#include <cstdint>

#include "board/BoardMask.h"
#include "board/CCCellDataArray.h"

/// Bit masks of the playing field kept beside the cell records, so that the match, hint and
/// fall rules find their few candidate cells with shifted ANDs instead of visiting all 81.
/// The board calls update() after every change of a record of the playing field.
///
/// "Free" is the matching rule's word: not destroyed, blocked or radioactive.
class CellMasks {
public:
    /// The colour slot of a code: 0 to 5 for "RYBGOV", -1 for any other code.
    static int colourSlot(char code);

    void update(int x, int y, const CCCellData& data);
    /// Every mask from the records; every column counts as changed.
    void rebuild(const CCCellDataArray& cells);

    /// Free potions of the colour in `slot`.
    const BoardMask& freeColour(int slot) const { return freeColour_[slot]; }
    /// Free cells whose code is no colour, no hole and no empty potion ("X", "!", anything else).
    const BoardMask& freeOther() const { return freeOther_; }
    /// Cells whose code is no colour, no hole and no empty potion.
    const BoardMask& other() const { return other_; }
    /// Cells that cellIsSwappable holds for.
    const BoardMask& swappable() const { return swappable_; }
    /// Swappable colour potions that are not super potions: the hint rule of these is decided
    /// by the colour masks alone.
    const BoardMask& plainColour() const { return plainColour_; }
    const BoardMask& destroyed() const { return destroyed_; }
    const BoardMask& affected() const { return affected_; }
    void clearAffected() { affected_ = BoardMask(); }

    /// Columns (bit x for column x) with a record changed since the last takeChangedColumns().
    unsigned changedColumns() const { return changedColumns_; }
    unsigned takeChangedColumns() {
        const unsigned columns = changedColumns_;
        changedColumns_ = 0;
        return columns;
    }
    /// Counts the updates, so a scan notices that its own actions changed the board.
    uint32_t changes() const { return changes_; }

private:
    BoardMask freeColour_[6];
    BoardMask freeOther_;
    BoardMask other_;
    BoardMask swappable_;
    BoardMask plainColour_;
    BoardMask destroyed_;
    BoardMask affected_;
    unsigned changedColumns_ = 0;
    uint32_t changes_ = 0;
};
