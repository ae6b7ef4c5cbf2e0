/*
 * Refills the masks by running update() on all 81 cells.
 */
#include "board/CellMasks.h"

void CellMasks::rebuild(const CCCellDataArray& cells) {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            update(x, y, cells.Get(x, y));
        }
    }
}
