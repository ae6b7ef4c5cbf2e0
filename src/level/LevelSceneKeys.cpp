// The keyboard's play on the board: the arrows move a cursor, Space or Enter picks the potion
// under it (as a click would), and an arrow then swaps the picked potion with that neighbour.
#include "engine/KeyCode.h"
#include "engine/LayerColor.h"
#include "level/BoardCursor.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

namespace {

struct Step {
    int dx = 0;
    int dy = 0;
};

// The cell step of an arrow key; none for other keys.
Step stepOf(KeyCode key) {
    switch (key) {
        case KeyCode::LeftArrow:
            return {-1, 0};
        case KeyCode::RightArrow:
            return {1, 0};
        case KeyCode::UpArrow:
            return {0, 1};
        case KeyCode::DownArrow:
            return {0, -1};
        default:
            return {};
    }
}

}  // namespace

void LevelScene::boardKey(KeyCode key) {
    const Step step = stepOf(key);
    const bool arrow = step.dx != 0 || step.dy != 0;
    if (!arrow && key != KeyCode::Space && key != KeyCode::Enter) {
        return;
    }
    // Keys play only when a finger could.
    if (inputLocked || areTouchesHeld() || !boardLayer) {
        return;
    }
    // The first key shows where the cursor stands (on a potion the mouse picked, if any); the
    // next ones move it.
    if (!cursor || !cursor->isVisible()) {
        if (pickedCell.IsSet()) {
            cursorCell = pickedCell;
        }
        showCursor();
        return;
    }
    if (!arrow) {
        clickCell(cursorCell);
        return;
    }
    const CCCell from = pickedCell.IsSet() ? pickedCell : cursorCell;
    const CCCell to{from.x + step.dx, from.y + step.dy};
    if (grid.IsCellOutOfBounds(to)) {
        return;
    }
    const bool swaps = pickedCell.IsSet();
    cursorCell = to;
    showCursor();
    // The cursor follows the picked potion to its new cell.
    if (swaps) {
        dropPick();
        swapAsDrag(from, to);
    }
}

void LevelScene::showCursor() {
    if (!cursor) {
        auto ring = makeBoardCursor(grid.getCellSize(), GameData.layoutScale);
        boardLayer->addChild(ring, LevelZ::kCursor, LevelTag::kCursor);
        cursor = ring.get();
    }
    cursor->setVisible(true);
    cursor->setPosition(grid.cellToLocation(cursorCell));
}

void LevelScene::hideCursor() {
    if (cursor) {
        cursor->setVisible(false);
    }
}
