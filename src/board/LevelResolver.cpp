#include "board/LevelResolver.h"

#include <cstdlib>

#include "board/CGrid.h"
#include "board/LevelScore.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

/// Past this many steps in one move the board is given up as unsettled. On the shipped levels the
/// longest cascade the bots meet takes under 200 steps, on three colours some take 11,000; a board
/// that never settles (colours so lopsided that refills keep making lines) is given up after
/// some 20 to 60 ms of work.
constexpr int kMaxStepsPerMove = 20000;

}  // namespace

LevelResolver::LevelResolver(CGrid& grid) : grid_(grid) {
    grid_.SetScene(this);
}

void LevelResolver::start() {
    if (grid_.getCellSize() <= 0) {
        grid_.SetLocation({0.0f, 0.0f}, {900.0f, 900.0f});
    }
    std::string collectible;
    int shown = 0;
    for (int i = 0; i <= 9 && shown < 3; ++i) {
        if (GameData.levelGoals[i] != 0) {
            collectible += CGrid::indexToColor(i);
            ++shown;
        }
    }
    grid_.setCollectibleColors(collectible);
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (grid_.cellToType({x, y}) == 4) {
                grid_.cellSetCode({x, y}, '!', true);
            }
        }
    }
    result_ = Result::Playing;
    gaveUpUnsettled_ = false;
    freshAttempt_ = true;
    movesMade_ = 0;
    // The potions have dropped in: the last landing starts the first check.
    run(Step::FallsEnded);
}

bool LevelResolver::playSwap(CCCell a, CCCell b) {
    if (result_ != Result::Playing || GameData.secondsLeft == 0 || !swapIsAllowed(a, b)) {
        return false;
    }
    grid_.cellSwap(grid_.getBeginCell(), grid_.getEndCell());
    pendingPops_ = 0;
    if (!wave(true)) {
        grid_.cellSwap(grid_.getEndCell(), grid_.getBeginCell());
        return false;
    }
    if (GameData.movesLeft != -1) {
        --GameData.movesLeft;
    }
    ++movesMade_;
    freshAttempt_ = false;
    // The clock runs while the move resolves; time that runs out meanwhile stops the checks,
    // so such a move can no longer win.
    if (!useMoveTime()) {
        return true;
    }
    // Even a first wave with nothing to pop (it only thawed or unblocked) goes on to the next
    // wave: the potions it freed may stand in a line, which must not stay on a settled board.
    run(grid_.needsDelayedDestroy() ? Step::DelayedDestroy : Step::PopsEnded);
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
    // The scene refuses frozen or blocked cells, and there is no potion to move in a hole.
    for (const CCCell cell : {begin, end}) {
        if (grid_.cellIsFrozen(cell) || grid_.cellGetBlocked(cell) != 0 || grid_.cellToCode(cell) == ' ' ||
            grid_.cellIsDestroyed(cell)) {
            return false;
        }
    }
    return true;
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

void LevelResolver::run(Step step) {
    for (int steps = 0; step != Step::Waiting; ++steps) {
        if (steps == kMaxStepsPerMove) {
            Log::print("Board did not settle, level given up");
            result_ = Result::Lost;
            gaveUpUnsettled_ = true;
            return;
        }
        switch (step) {
            case Step::PopsEnded:
                step = popsEnded();
                break;
            case Step::FallsEnded:
                step = fallsEnded();
                break;
            case Step::DelayedDestroy:
                step = delayedDestroy();
                break;
            case Step::DelayedCheck:
                step = delayedCheck();
                break;
            case Step::FallComplete:
                step = fallComplete();
                break;
            case Step::Waiting:
                break;
        }
    }
}

bool LevelResolver::wave(bool firstAfterSwap) {
    pendingPops_ = 0;
    return grid_.checkForCombinations(firstAfterSwap);
}

LevelResolver::Step LevelResolver::popsEnded() {
    pendingPops_ = 0;
    if (grid_.makeTilesFall()) {
        return Step::FallsEnded;
    }
    // A wave that only thawed, unblocked or cured has no pop to wait for: carry straight on.
    return wave(false) ? Step::PopsEnded : Step::FallComplete;
}

LevelResolver::Step LevelResolver::fallsEnded() {
    if (!wave(false)) {
        return Step::FallComplete;
    }
    return grid_.needsDelayedDestroy() ? Step::DelayedDestroy : Step::PopsEnded;
}

LevelResolver::Step LevelResolver::delayedDestroy() {
    Log::print("OnDelayedDestroy...1");
    pendingPops_ = 0;
    if (grid_.delayedDestroy()) {
        Log::print("OnDelayedDestroy...3");
        return Step::PopsEnded;
    }
    Log::print("OnDelayedDestroy...2");
    return Step::FallComplete;
}

LevelResolver::Step LevelResolver::delayedCheck() {
    if (wave(false)) {
        return Step::PopsEnded;
    }
    if (grid_.needsDelayedDestroy()) {
        return Step::DelayedDestroy;
    }
    Log::print("OnDelayedCheck...4 !!!!!!!!!!!!");
    return Step::Waiting;
}

LevelResolver::Step LevelResolver::fallComplete() {
    if (stopAtSettledBoard_ || GameData.secondsLeft == 0) {
        return Step::Waiting;
    }
    if (goalsReached()) {
        pendingPops_ = 0;
        if (grid_.destroyAllPowerups()) {
            return Step::PopsEnded;
        }
        result_ = Result::Won;
        return Step::Waiting;
    }
    if (GameData.movesLeft == 0) {
        Log::print("level failed!");
        result_ = Result::Lost;
        return Step::Waiting;
    }
    if (!freshAttempt_) {
        grid_.onFallComplete();
    }
    if (grid_.checkForHint()) {
        grid_.saveBoardState();
        return Step::Waiting;
    }
    Log::print(freshAttempt_ && movesMade_ == 0 ? "Shuffling Tiles at start of level" : "Shuffling Tiles");
    return shuffle();
}

LevelResolver::Step LevelResolver::shuffle() {
    if (!grid_.shuffleTiles()) {
        GameData.shuffleFailed = true;
        Log::print("level failed!");
        result_ = Result::Lost;
        return Step::Waiting;
    }
    if (grid_.testForCombinations()) {
        return Step::DelayedCheck;
    }
    if (grid_.needsDelayedDestroy()) {
        return Step::DelayedDestroy;
    }
    grid_.saveBoardState();
    return Step::Waiting;
}

bool LevelResolver::goalsReached() {
    for (int i = 0; i <= 9; ++i) {
        if (GameData.levelGoals[i] != 0 && GameData.levelCollected[i] < GameData.levelGoals[i]) {
            return false;
        }
    }
    return true;
}

int LevelResolver::finalScore() const {
    return LevelScore::finalScore(GameData.levelScore, GameData.movesLeft, GameData.secondsLeft);
}

int LevelResolver::stars() const {
    return result_ == Result::Won ? LevelScore::stars(finalScore(), GameData.targetScore) : 0;
}

void LevelResolver::OnNewTile(CCCell cell) {
    if (observer_)
        observer_->OnNewTile(cell);
}

void LevelResolver::OnMoveTile(CCCell from, CCCell to) {
    if (observer_)
        observer_->OnMoveTile(from, to);
}

void LevelResolver::OnThawTile(CCCell cell) {
    if (observer_)
        observer_->OnThawTile(cell);
}

void LevelResolver::OnUnblockTile(CCCell cell) {
    if (observer_)
        observer_->OnUnblockTile(cell);
}

void LevelResolver::OnDestroyTile(CCCell cell) {
    ++pendingPops_;
    if (observer_)
        observer_->OnDestroyTile(cell);
}

void LevelResolver::OnCollectTile(CCCell cell) {
    ++pendingPops_;
    if (observer_)
        observer_->OnCollectTile(cell);
}

void LevelResolver::OnChangeTile(CCCell cell) {
    if (observer_)
        observer_->OnChangeTile(cell);
}

void LevelResolver::OnSwapTile(CCCell a, CCCell b) {
    grid_.cellSwap(a, b);
    if (observer_)
        observer_->OnSwapTile(a, b);
}

void LevelResolver::OnMakeRadioActive(CCCell cell) {
    if (observer_)
        observer_->OnMakeRadioActive(cell);
}
