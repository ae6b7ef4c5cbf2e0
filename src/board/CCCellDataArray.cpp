#include "board/CCCellDataArray.h"

#include "platform/Log.h"

namespace {

void reportOutOfBounds() {
    Log::print("Array index out of bounds!!!!!!!!");
}

}  // namespace

CCCellData& CCCellDataArray::Get(int x, int y) {
    if (!IsInside(x, y)) {
        reportOutOfBounds();
        // A fresh scratch record each time, so a stray write can never be read back.
        outside_ = CCCellData{};
        return outside_;
    }
    return records_[static_cast<size_t>(x * kSide + y)];
}

const CCCellData& CCCellDataArray::Get(int x, int y) const {
    if (!IsInside(x, y)) {
        reportOutOfBounds();
        static const CCCellData kBlank{};
        return kBlank;
    }
    return records_[static_cast<size_t>(x * kSide + y)];
}
