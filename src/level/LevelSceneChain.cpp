// The chain that carries the board from one still state to the next: landings, pops, waves,
// the delayed destroy, the settled board with its hint or shuffle.
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/LayerColor.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "level/CCBubblePopup.h"
#include "level/LevelScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int kHintLoopTag = 105;
constexpr float kDelayedDestroySeconds = 1.0f;

}  // namespace

void LevelScene::OnFallenTile() {
    if (--fallingCount > 0) {
        return;
    }
    std::fill(std::begin(newTilesInColumn), std::end(newTilesInColumn), 0);
    if (!grid.checkForCombinations(false)) {
        OnFallComplete();
    } else if (grid.needsDelayedDestroy()) {
        runAfter(kDelayedDestroySeconds, [this] { OnDelayedDestroy(); });
    } else if (pendingPops == 0) {
        continueAfterPops();
    }
}

void LevelScene::OnUpdateTileCompleted() {
    if (pendingPops > 0 && --pendingPops == 0) {
        continueAfterPops();
    }
}

void LevelScene::continueAfterPops() {
    if (grid.makeTilesFall()) {
        return;  // the last landing carries on
    }
    if (!grid.checkForCombinations(false)) {
        OnFallComplete();
    } else if (pendingPops == 0) {
        // The wave matched only cells that thaw or unblock: no pop will report back.
        continueAfterPops();
    }
}

void LevelScene::OnDelayedDestroy() {
    Log::print("OnDelayedDestroy...1");
    if (grid.delayedDestroy()) {
        Log::print("OnDelayedDestroy...3");
        return;
    }
    Log::print("OnDelayedDestroy...2");
    OnFallComplete();
}

void LevelScene::OnDelayedCheck() {
    if (grid.checkForCombinations(false)) {
        return;
    }
    if (grid.needsDelayedDestroy()) {
        runAfter(kDelayedDestroySeconds, [this] { OnDelayedDestroy(); });
        return;
    }
    Log::print("OnDelayedCheck...4 !!!!!!!!!!!!");
}

void LevelScene::OnFallComplete() {
    if (GameData.secondsLeft == 0) {
        return;
    }
    if (!freshAttempt) {
        grid.onFallComplete();
    }
    settleBoard();
}

void LevelScene::settleBoard() {
    if (grid.checkForHint()) {
        grid.saveBoardState();
        undoBlocked = shuffleBlocked = moveInProgress = false;
        if (introDone) {
            inputLocked = false;
        }
        startHint();
        return;
    }
    if (levelRunning) {
        CCBubblePopup::create(CCBubblePopup::kShuffling, tileScale, boardLayer, goalKinds);
        Log::print("Shuffling Tiles");
        return;
    }
    Log::print("Shuffling Tiles at start of level");
    OnShuffle();
}

void LevelScene::OnShuffle() {
    stopHint();
    if (!grid.shuffleTiles()) {
        GameData.shuffleFailed = true;
        Log::print("Level %d: the board cannot be shuffled", GameData.currentLevel);
        return;
    }
    if (grid.testForCombinations()) {
        runAfter(kDelayedDestroySeconds, [this] { OnDelayedCheck(); });
    } else if (grid.needsDelayedDestroy()) {
        runAfter(kDelayedDestroySeconds, [this] { OnDelayedDestroy(); });
    } else {
        grid.saveBoardState();
        undoBlocked = shuffleBlocked = moveInProgress = false;
        if (introDone) {
            inputLocked = false;
        }
        startHint();
    }
}

void LevelScene::startHint() {
    if (getActionByTag(kHintLoopTag)) {
        return;
    }
    auto loop = RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { OnShowHint(); })));
    loop->setTag(kHintLoopTag);
    runAction(loop);
}

void LevelScene::OnShowHint() {
    CCPotion* potions[3];
    for (int i = 0; i < 3; ++i) {
        potions[i] = getPotionByTag(grid.getHintTag(i));
        if (potions[i] && potions[i]->isHintRunning()) {
            return;
        }
    }
    for (CCPotion* potion : potions) {
        if (potion) {
            potion->startHint(tileScale);
        }
    }
}

void LevelScene::stopHint() {
    for (int i = 0; i < 3; ++i) {
        CCPotion* potion = getPotionByTag(grid.getHintTag(i));
        if (potion && !potion->isPopping()) {
            potion->stopHint(tileScale);
        }
    }
    stopActionByTag(kHintLoopTag);
}

void LevelScene::runAfter(float seconds, std::function<void()> step) {
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(step))));
}

void LevelScene::openGoalsBubble() {
    auto bubble = CCBubblePopup::create(CCBubblePopup::kGoals, tileScale, boardLayer, goalKinds);
    if (bubble) {
        bubble->setPopHandler([this] { OnBubbleClosed(); });
    }
}

void LevelScene::OnBubbleClosed() {
    introDone = true;
    inputLocked = false;
}

void LevelScene::DisableShuffleButton() {
    if (GameData.shuffleUnlocked) {
        dimPowerUpButton(true, true);
    }
    shuffleBlocked = true;
    if (GameData.undoUnlocked) {
        dimPowerUpButton(false, true);
    }
    undoBlocked = true;
}
