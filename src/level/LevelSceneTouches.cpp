// Touches on the board: the selected look under the finger, the swap gesture, and the swap.
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/MoveTo.h"
#include "engine/Sequence.h"
#include "engine/Touch.h"
#include "level/LevelScene.h"

namespace {

constexpr float kSwapSeconds = 0.3f;

}  // namespace

// The scene may be drawn scaled to fit the window; the board works in the level's own units.
Vec2 LevelScene::lastPoint(const std::vector<Touch*>& touches) const {
    return convertToNodeSpace(touches.back()->getLocation());
}

void LevelScene::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (inputLocked || areTouchesHeld() || touches.empty()) {
        return;
    }
    if (touches.size() > 1) {
        grid.touchesCancelled();
        return;
    }
    const int tag = grid.touchesBegan(lastPoint(touches));
    clearSelection();
    CCPotion* potion = tag == -1 ? nullptr : getPotionByTag(tag);
    if (potion) {
        stopHint();
        selectedTag = tag;
        potion->setSelectedLook(true);
    }
}

void LevelScene::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (inputLocked || areTouchesHeld() || touches.empty()) {
        return;
    }
    if (touches.size() > 1) {
        grid.touchesCancelled();
        return;
    }
    if (grid.touchesMoved(lastPoint(touches)) == -1) {
        return;
    }
    const CCCell begin = grid.getBeginCell();
    const CCCell end = grid.getEndCell();
    for (const CCCell cell : {begin, end}) {
        if (CCPotion* potion =
                grid.IsCellOutOfBounds(cell) ? nullptr : getPotionByTag(grid.cellToTag(cell))) {
            potion->setSelectedLook(false);
        }
    }
    // Neither end may be held in place: frozen, blocked, radioactive, a hole or off the board.
    if (!grid.cellIsSwappable(begin) || !grid.cellIsSwappable(end)) {
        grid.touchesCancelled();
        return;
    }
    SwapPotions(begin, end);
}

void LevelScene::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    if (inputLocked) {
        return;
    }
    clearSelection();
    // A finger that went down before a popup or the pause panel opened starts no gesture later.
    if (areTouchesHeld()) {
        grid.touchesCancelled();
        return;
    }
    startHint();
}

void LevelScene::onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {
    onTouchesEnded(touches, event);
}

void LevelScene::clearSelection() {
    if (selectedTag == -1) {
        return;
    }
    if (CCPotion* selected = getPotionByTag(selectedTag)) {
        selected->setSelectedLook(false);
    }
    selectedTag = -1;
}

void LevelScene::SwapPotions(CCCell a, CCCell b) {
    if (!getPotionByTag(grid.cellToTag(a)) || !getPotionByTag(grid.cellToTag(b))) {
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
