#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/BoardMask.h"
#include "board/CCCellDataArray.h"
#include "board/GameVocabulary.h"

/// Bit masks of the playing field kept beside the cell records, so that the match, hint and
/// fall rules find their few candidate cells with shifted ANDs instead of visiting all 81.
/// The board calls update() after every change of a record of the playing field.
///
/// "Free" is the matching rule's word: not destroyed, blocked or radioactive.
class CellMasks {
public:
    void update(int x, int y, const CCCellData& data) {
        const int bit = BoardMask::bitOf(x, y);
        const uint64_t one = uint64_t{1} << (bit & 63);
        uint64_t* words = words_[bit >> 6];
        // Only the masks the cell joins or leaves change, usually two or three.
        const uint16_t members = membersOf(data);
        for (unsigned flips = members ^ members_[bit]; flips != 0; flips &= flips - 1) {
            words[std::countr_zero(flips)] ^= one;
        }
        members_[bit] = members;
        changedColumns_ |= 1u << x;
        ++changes_;
    }
    /// Every mask from the records; every column counts as changed.
    void rebuild(const CCCellDataArray& cells);

    /// Free potions of the colour in `slot`.
    BoardMask freeColour(int slot) const { return mask(slot); }
    /// Free cells whose code is no colour, no hole and no empty potion ("X", "!", anything else).
    BoardMask freeOther() const { return mask(kFreeOther); }
    /// Cells whose code is no colour, no hole and no empty potion.
    BoardMask other() const { return mask(kOther); }
    /// Cells that cellIsSwappable holds for.
    BoardMask swappable() const { return mask(kSwappable); }
    /// Swappable colour potions that are not super potions: the hint rule of these is decided
    /// by the colour masks alone.
    BoardMask plainColour() const { return mask(kPlainColour); }
    BoardMask destroyed() const { return mask(kDestroyed); }
    BoardMask affected() const { return mask(kAffected); }
    /// After the board has cleared the affected flag of every cell in affected().
    void clearAffected() {
        for (BoardMask left = affected(); left.any(); left.clearLowest()) {
            members_[left.lowest()] &= static_cast<uint16_t>(~(1u << kAffected));
        }
        words_[0][kAffected] = words_[1][kAffected] = 0;
    }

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
    // The six colour masks come first, in the order of CellCode::kColours.
    enum Mask { kFreeOther = 6, kOther, kSwappable, kPlainColour, kDestroyed, kAffected, kMaskCount };

    /// For each code: its colour mask, or the "other" and "free other" masks.
    static constexpr std::array<uint8_t, 256> codeMembers() {
        std::array<uint8_t, 256> members{};
        for (int value = 0; value < 256; ++value) {
            const char code = static_cast<char>(value);
            members[static_cast<size_t>(value)] = static_cast<uint8_t>(1u << kFreeOther | 1u << kOther);
            if (code == CellCode::kHole || code == CellCode::kEmpty) {
                members[static_cast<size_t>(value)] = 0;
            }
            for (int slot = 0; slot < 6; ++slot) {
                if (CellCode::kColours[slot] == code) {
                    members[static_cast<size_t>(value)] = static_cast<uint8_t>(1u << slot);
                }
            }
        }
        return members;
    }

    /// The masks a record belongs to, bit k for mask k.
    static uint16_t membersOf(const CCCellData& data) {
        static constexpr std::array<uint8_t, 256> kCodeMembers = codeMembers();
        const unsigned code = kCodeMembers[static_cast<unsigned char>(data.code)];
        const bool free = !data.destroyed && data.blocked == 0 && !data.radioactive;
        const bool swappable = free && !data.frozen && data.code != CellCode::kHole;
        const unsigned colour = code & 0x3Fu;
        return static_cast<uint16_t>(
            (free ? code : code & (1u << kOther)) | (swappable ? 1u << kSwappable : 0) |
            (swappable && colour != 0 && data.type != PotionType::kSuper ? 1u << kPlainColour : 0) |
            (data.destroyed ? 1u << kDestroyed : 0) | (data.affected ? 1u << kAffected : 0));
    }
    BoardMask mask(int index) const { return BoardMask::ofWords(words_[0][index], words_[1][index]); }

    uint64_t words_[2][kMaskCount] = {};
    /// The masks each bit's cell belongs to, as membersOf() gave them at its last update.
    uint16_t members_[128] = {};
    unsigned changedColumns_ = 0;
    uint32_t changes_ = 0;
};
