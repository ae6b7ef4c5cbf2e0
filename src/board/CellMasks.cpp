#include "board/CellMasks.h"

#include "board/GameVocabulary.h"

int CellMasks::colourSlot(char code) {
    switch (code) {
        case CellCode::kRed:
            return 0;
        case CellCode::kYellow:
            return 1;
        case CellCode::kBlue:
            return 2;
        case CellCode::kGreen:
            return 3;
        case CellCode::kOrange:
            return 4;
        case CellCode::kViolet:
            return 5;
        default:
            return -1;
    }
}

void CellMasks::update(int x, int y, const CCCellData& data) {
    const int bit = BoardMask::bitOf(x, y);
    const int slot = colourSlot(data.code);
    const bool free = !data.destroyed && data.blocked == 0 && !data.radioactive;
    const bool otherCode = slot < 0 && data.code != CellCode::kHole && data.code != CellCode::kEmpty;
    const bool swappable = free && !data.frozen && data.code != CellCode::kHole;
    for (int i = 0; i < 6; ++i) {
        freeColour_[i].put(bit, free && slot == i);
    }
    freeOther_.put(bit, free && otherCode);
    other_.put(bit, otherCode);
    swappable_.put(bit, swappable);
    plainColour_.put(bit, swappable && slot >= 0 && data.type != PotionType::kSuper);
    destroyed_.put(bit, data.destroyed);
    affected_.put(bit, data.affected);
    changedColumns_ |= 1u << x;
    ++changes_;
}

void CellMasks::rebuild(const CCCellDataArray& cells) {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            update(x, y, cells.Get(x, y));
        }
    }
}
