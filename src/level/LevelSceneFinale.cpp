// What follows the reached goals: the finale, in which the power potions left set each other off,
// and which a tap or click plays out at once; then the moves (or seconds) left counted into the
// shown score one by one, so that the display ends on the total of the result.
#include <algorithm>

#include "board/LevelScore.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

namespace {

// Fast enough that a finale of several seconds is over in a few frames' worth of animation;
// every pop, fall and delay still runs, in its order, so the board ends exactly as it would.
constexpr float kHurriedSpeed = 30.0f;
// The count takes at most this long however many moves are left, and no step is slower than
// kSlowestBonusStep.
constexpr float kBonusCountSeconds = 1.5f;
constexpr float kSlowestBonusStep = 0.12f;
constexpr float kBonusCountDelay = 0.3f;

}  // namespace

bool LevelScene::isFinaleRunning() const {
    return levelRunning && !levelEnded && MoveSequencer::goalsReached();
}

void LevelScene::hurryFinale() {
    finaleHurried = true;
    Director::instance().getActionManager().setSpeed(kHurriedSpeed);
}

void LevelScene::endHurry() {
    if (finaleHurried) {
        finaleHurried = false;
        Director::instance().getActionManager().setSpeed(1.0f);
    }
}

int LevelScene::shownScore() const {
    return LevelScore::finalScore(GameData.levelScore, bonusCounted, -1);
}

int LevelScene::shownLeft() const {
    return (GameData.movesLeft == -1 ? GameData.secondsLeft : GameData.movesLeft) - bonusCounted;
}

void LevelScene::countBonusIntoScore() {
    const int left = std::max(0, GameData.movesLeft == -1 ? GameData.secondsLeft : GameData.movesLeft);
    if (left == 0) {
        return;
    }
    const float step = std::min(kSlowestBonusStep, kBonusCountSeconds / static_cast<float>(left));
    auto count = Sequence::create(
        DelayTime::create(kBonusCountDelay),
        Repeat::create(
            Sequence::create(DelayTime::create(step), CallFunc::create([this] { ++bonusCounted; })),
            static_cast<unsigned>(left)));
    runAction(count);
}
