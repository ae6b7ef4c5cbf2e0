#include "board/LevelResolver.h"

#include <cstdlib>

#include "board/CGrid.h"
#include "board/GameVocabulary.h"
#include "board/LevelScore.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

/// Past this many waits in one move the board is given up as unsettled. On the shipped levels the
/// longest cascade the bots meet takes under 200 steps, on three colours some take 11,000; a board
/// that never settles (colours so lopsided that refills keep making lines) is given up after
/// some 20 to 60 ms of work.
constexpr int kMaxStepsPerMove = 20000;

}  // namespace

LevelResolver::LevelResolver(CGrid& grid) : grid_(grid), sequencer_(grid) {}

void LevelResolver::start() {
    if (grid_.getCellSize() <= 0) {
        grid_.SetLocation({0.0f, 0.0f}, {900.0f, 900.0f});
    }
    std::string collectible;
    int shown = 0;
    for (int i = 0; i < GoalIndex::kCount && shown < 3; ++i) {
        if (GameData.levelGoals[i] != 0) {
            collectible += CGrid::indexToColor(i);
            ++shown;
        }
    }
    grid_.setCollectibleColors(collectible);
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (grid_.cellToType({x, y}) == PotionType::kSuper) {
                grid_.cellSetCode({x, y}, CellCode::kSuper, true);
            }
        }
    }
    result_ = Result::Playing;
    gaveUpUnsettled_ = false;
    movesMade_ = 0;
    sequencer_.setFreshAttempt(true);
    // The potions have dropped in: the last landing starts the first check.
    sequencer_.beginDropIn();
    follow(sequencer_.endAnimations());
}

bool LevelResolver::playSwap(CCCell a, CCCell b) {
    if (result_ != Result::Playing || GameData.secondsLeft == 0 || !swapIsAllowed(a, b)) {
        return false;
    }
    sequencer_.beginSwap(grid_.getBeginCell(), grid_.getEndCell());
    const MoveSequencer::Next next = sequencer_.checkSwap();
    if (next == MoveSequencer::Next::SwappedBack) {
        return false;
    }
    ++movesMade_;
    // The clock runs while the move resolves; time that runs out meanwhile stops the checks,
    // so such a move can no longer win.
    if (!useMoveTime()) {
        return true;
    }
    follow(next);
    return true;
}

bool LevelResolver::swapIsAllowed(CCCell a, CCCell b) {
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) {
        return false;
    }
    // The same gesture a finger makes: touch the centre of one cell, drag to the other's.
    const Vec2 origin = grid_.GetLocation();
    if (grid_.touchesBegan(origin + grid_.cellToLocation(a)) == -1 ||
        grid_.touchesMoved(origin + grid_.cellToLocation(b)) == -1) {
        return false;
    }
    const CCCell begin = grid_.getBeginCell();
    const CCCell end = grid_.getEndCell();
    // The scene refuses a cell held in place (frozen, blocked, radioactive) at either end, and
    // there is no potion to move in a hole.
    return grid_.cellIsSwappable(begin) && grid_.cellIsSwappable(end);
}

bool LevelResolver::useMoveTime() {
    GameData.elapsedTime += secondsPerMove_;
    if (GameData.secondsLeft <= 0) {
        return true;
    }
    const int left = static_cast<int>(GameData.timeLimit - GameData.elapsedTime);
    if (left > 0) {
        GameData.secondsLeft = left;
        return true;
    }
    GameData.secondsLeft = 0;
    result_ = Result::Lost;
    return false;
}

void LevelResolver::follow(MoveSequencer::Next next) {
    using Next = MoveSequencer::Next;
    for (int steps = 0; steps < kMaxStepsPerMove; ++steps) {
        switch (next) {
            case Next::Wait:
                next = sequencer_.endAnimations();
                break;
            case Next::WaitForDelayedDestroy:
                next = sequencer_.delayedDestroy();
                break;
            case Next::WaitForDelayedCheck:
                next = sequencer_.delayedCheck();
                break;
            case Next::NeedsShuffle:
                Log::print(movesMade_ == 0 ? "Shuffling Tiles at start of level" : "Shuffling Tiles");
                next = sequencer_.shuffle();
                break;
            case Next::Completed:
                result_ = Result::Won;
                return;
            case Next::Failed:
            case Next::ShuffleFailed:
                Log::print("level failed!");
                result_ = Result::Lost;
                return;
            case Next::SwappedBack:
            case Next::Settled:
            case Next::Stopped:
                return;
        }
    }
    Log::print("Board did not settle, level given up");
    result_ = Result::Lost;
    gaveUpUnsettled_ = true;
}

int LevelResolver::finalScore() const {
    return LevelScore::finalScore(GameData.levelScore, GameData.movesLeft, GameData.secondsLeft);
}

int LevelResolver::stars() const {
    return result_ == Result::Won ? LevelScore::stars(finalScore(), GameData.targetScore) : 0;
}
