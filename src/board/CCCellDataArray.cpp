#include "board/CCCellDataArray.h"

#include "platform/Log.h"

CCCellData& CCCellDataArray::outsideRecord() {
    Log::print("Array index out of bounds!!!!!!!!");
    // A fresh scratch record each time, so a stray write can never be read back.
    outside_ = CCCellData{};
    return outside_;
}

const CCCellData& CCCellDataArray::blankRecord() {
    Log::print("Array index out of bounds!!!!!!!!");
    static const CCCellData kBlank{};
    return kBlank;
}
