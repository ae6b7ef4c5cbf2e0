// The chain that carries the board from one still state to the next: the scene animates what
// the board reports and tells the move sequencer when each animation ends; the sequencer says
// what comes next.
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/LayerColor.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/CCBubblePopup.h"
#include "level/LevelScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int kHintLoopTag = 105;
constexpr float kDelaySeconds = 1.0f;
constexpr float kMatchPointsScale = 1.1f;

}  // namespace

void LevelScene::follow(MoveSequencer::Next next) {
    // The board has answered a step: the points it scored float up from the potions it popped.
    if (Node* running = getParent()) {
        matchPoints.show(*running, grid.GetLocation(), GameData.levelScore, kMatchPointsScale * tileScale,
                         static_cast<float>(tileSize));
    }
    using Next = MoveSequencer::Next;
    switch (next) {
        case Next::Wait:
        case Next::Stopped:
            return;
        case Next::WaitForDelayedDestroy:
            runAfter(kDelaySeconds, [this] { follow(sequencer.delayedDestroy()); });
            return;
        case Next::WaitForDelayedCheck:
            runAfter(kDelaySeconds, [this] { follow(sequencer.delayedCheck()); });
            return;
        case Next::SwappedBack:
            onSwappedBack();
            return;
        case Next::Settled:
            onSettled();
            return;
        case Next::NeedsShuffle:
            // Before the level runs the board that dropped in is shuffled at once; during play
            // the shuffling notice comes first, and its burst shuffles.
            if (levelRunning) {
                Log::print("Shuffling Tiles");
                CCBubblePopup::create(CCBubblePopup::kShuffling, tileScale, boardLayer, goalKinds);
            } else {
                Log::print("Shuffling Tiles at start of level");
                OnShuffle();
            }
            return;
        case Next::Completed:
            OnLevelCompleted();
            return;
        case Next::Failed:
        case Next::ShuffleFailed:
            OnLevelFailed();
            return;
    }
}

void LevelScene::onSettled() {
    undoBlocked = shuffleBlocked = moveInProgress = false;
    if (introDone) {
        inputLocked = false;
    }
    startHint();
    logSettledBoard(true);
}

void LevelScene::onSwappedBack() {
    if (GameData.get_SoundOn()) {
        Audio::get().playEffect("Audio/swap.wav", GameData.soundFxVolume, 0.0f, 1.0f);
    }
    logSettledBoard(false);
    exchangePotions(swapB, swapA, false);
    startHint();
    if (introDone) {
        inputLocked = false;
    }
}

void LevelScene::OnCheckTiles() {
    const MoveSequencer::Next next = sequencer.checkSwap();
    if (next != MoveSequencer::Next::SwappedBack && next != MoveSequencer::Next::Stopped) {
        if (sequencer.firstMoveCounted()) {
            countAttempt();
        }
        if (GameData.shuffleUnlocked) {
            moveInProgress = true;
            dimPowerUpButton(true, true);
        }
        if (GameData.undoUnlocked) {
            dimPowerUpButton(false, true);
        }
    }
    follow(next);
}

void LevelScene::OnUpdateTileCompleted() {
    follow(sequencer.popEnded());
}

void LevelScene::OnFallenTile() {
    follow(sequencer.fallEnded());
}

void LevelScene::OnShuffle() {
    stopHint();
    // The potions change places: none stays picked.
    dropPick();
    // No touch may start a second chain while the shuffled potions move.
    inputLocked = true;
    moveInProgress = true;
    follow(sequencer.shuffle());
}

void LevelScene::startHint() {
    // While level 1's hand teaches a swap, no hint points at another one.
    if (teachingSwap || getActionByTag(kHintLoopTag)) {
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
    if (GameData.currentLevel == 1) {
        startTutorial();
        return;
    }
    introDone = true;
    // A board still settling opens when it is still.
    inputLocked = sequencer.isBusy();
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
