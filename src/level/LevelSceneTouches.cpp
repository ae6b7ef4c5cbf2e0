// Touches on the board: the selected look under the finger, the swap gesture, the click that
// picks a potion and the click on its neighbour that swaps them, and the swap.
#include <cstdlib>

#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"
#include "level/LevelScene.h"

namespace {

constexpr float kSwapSeconds = 0.3f;

bool areNeighbours(CCCell a, CCCell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

}  // namespace

// The scene may be drawn scaled to fit the window; the board works in the level's own units.
Vec2 LevelScene::lastPoint(const std::vector<Touch*>& touches) const {
    return convertToNodeSpace(touches.back()->getLocation());
}

void LevelScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    // Nothing is left to play once the goals are reached: a touch only hurries the finale.
    if (isFinaleRunning() && !areTouchesHeld()) {
        hurryFinale();
        return;
    }
    if (inputLocked || areTouchesHeld() || touches.empty()) {
        return;
    }
    pressedCell = {};
    if (touches.size() > 1) {
        grid.touchesCancelled();
        return;
    }
    // The player went back to the mouse (or the finger): the keyboard's cursor waits for a key.
    hideCursor();
    const int tag = grid.touchesBegan(lastPoint(touches));
    clearSelection();
    if (tutorialRefusesTouch(tag == -1 ? CCCell() : grid.getBeginCell())) {
        grid.touchesCancelled();
        return;
    }
    CCPotion* potion = tag == -1 ? nullptr : getPotionByTag(tag);
    if (potion) {
        stopHint();
        selectedTag = tag;
        pressedCell = grid.getBeginCell();
        potion->setSelectedLook(true);
    }
}

void LevelScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (inputLocked || areTouchesHeld() || touches.empty()) {
        return;
    }
    if (touches.size() > 1) {
        pressedCell = {};
        grid.touchesCancelled();
        return;
    }
    if (grid.touchesMoved(lastPoint(touches)) == -1) {
        return;
    }
    pressedCell = {};
    swapChosenCells();
}

void LevelScene::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (inputLocked) {
        return;
    }
    clearSelection();
    // A finger that went down before a popup or the pause panel opened starts no gesture later.
    if (areTouchesHeld()) {
        grid.touchesCancelled();
        return;
    }
    // A press and release on one potion, the gesture still open, is a click.
    const bool click =
        pressedCell.IsSet() && !touches.empty() && grid.pointToCell(lastPoint(touches)) == pressedCell;
    clickCell(click ? pressedCell : CCCell());
    pressedCell = {};
}

void LevelScene::onTouchesCancelled(const std::vector<Touch*>&, Event*) {
    pressedCell = {};
    onTouchesEnded({}, nullptr);
}

void LevelScene::clickCell(CCCell cell) {
    const CCCell picked = pickedCell;
    dropPick();
    if (picked.IsSet() && cell.IsSet() && areNeighbours(picked, cell)) {
        swapAsDrag(picked, cell);
        return;
    }
    // A click beside the board, on a potion held in place or on the picked one lets go; a click
    // on another potion picks that one instead.
    if (cell == picked || !pick(cell)) {
        startHint();
    }
}

bool LevelScene::pick(CCCell cell) {
    CCPotion* potion = grid.cellIsSwappable(cell) ? getPotionByTag(grid.cellToTag(cell)) : nullptr;
    if (!potion) {
        return false;
    }
    stopHint();
    pickedCell = cell;
    potion->setSelectedLook(true);
    return true;
}

void LevelScene::dropPick() {
    if (!pickedCell.IsSet()) {
        return;
    }
    if (CCPotion* potion = getPotionByTag(grid.cellToTag(pickedCell))) {
        potion->setSelectedLook(false);
    }
    pickedCell = {};
}

void LevelScene::clearSelection() {
    if (selectedTag == -1) {
        return;
    }
    // The picked potion keeps its look while the finger that may swap it is down.
    CCPotion* selected = getPotionByTag(selectedTag);
    if (selected && !(pickedCell.IsSet() && grid.cellToTag(pickedCell) == selectedTag)) {
        selected->setSelectedLook(false);
    }
    selectedTag = -1;
}

void LevelScene::swapAsDrag(CCCell a, CCCell b) {
    // The board sees what a finger would do: a press on one potion and a slide onto the other.
    const Vec2 origin = grid.GetLocation();
    if (grid.touchesBegan(origin + grid.cellToLocation(a)) == -1 ||
        grid.touchesMoved(origin + grid.cellToLocation(b)) == -1) {
        grid.touchesCancelled();
        startHint();
        return;
    }
    swapChosenCells();
}

void LevelScene::swapChosenCells() {
    const CCCell begin = grid.getBeginCell();
    const CCCell end = grid.getEndCell();
    for (const CCCell cell : {begin, end}) {
        if (CCPotion* potion =
                grid.IsCellOutOfBounds(cell) ? nullptr : getPotionByTag(grid.cellToTag(cell))) {
            potion->setSelectedLook(false);
        }
    }
    dropPick();
    // Neither end may be held in place: frozen, blocked, radioactive, a hole or off the board.
    if (!grid.cellIsSwappable(begin) || !grid.cellIsSwappable(end)) {
        grid.touchesCancelled();
        return;
    }
    SwapPotions(begin, end);
}

void LevelScene::SwapPotions(CCCell a, CCCell b) {
    if (!getPotionByTag(grid.cellToTag(a)) || !getPotionByTag(grid.cellToTag(b))) {
        return;
    }
    dropPick();
    // Every swap the player makes, however made, comes here: level 1's lesson holds for all.
    if (tutorialRefusesSwap(a, b)) {
        return;
    }
    inputLocked = true;
    stopHint();
    swapA = a;
    swapB = b;
    swapToLog = true;
    sequencer.beginSwap(a, b);
    exchangePotions(a, b, true);
}

bool LevelScene::exchangePotions(CCCell a, CCCell b, bool thenCheck) {
    CCPotion* first = getPotionByTag(grid.cellToTag(a));
    CCPotion* second = getPotionByTag(grid.cellToTag(b));
    if (!first || !second) {
        return false;
    }
    first->setTag(grid.cellToTag(b));
    second->setTag(grid.cellToTag(a));
    first->runAction(MoveTo::create(kSwapSeconds, grid.cellToLocation(b)));
    if (thenCheck) {
        second->runAction(Sequence::create(MoveTo::create(kSwapSeconds, grid.cellToLocation(a)),
                                           CallFunc::create([this] { OnCheckTiles(); })));
    } else {
        second->runAction(MoveTo::create(kSwapSeconds, grid.cellToLocation(a)));
    }
    return true;
}
