#include "board/MoveSequencer.h"

#include <algorithm>

#include "board/CGrid.h"
#include "board/GameVocabulary.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

/// Far more board steps without a pop or fall than any real cascade takes; past it the board is
/// given up as one that never settles.
constexpr int kMaxSteps = 20000;

}  // namespace

MoveSequencer::MoveSequencer(CGrid& grid) : grid_(grid) {
    grid_.SetScene(this);
}

void MoveSequencer::beginSwap(CCCell a, CCCell b) {
    swapA_ = a;
    swapB_ = b;
    grid_.cellSwap(a, b);
}

MoveSequencer::Next MoveSequencer::checkSwap() {
    firstMoveCounted_ = false;
    if (GameData.secondsLeft == 0) {
        return Next::Stopped;
    }
    if (!grid_.checkForCombinations(true)) {
        grid_.cellSwap(swapB_, swapA_);
        return Next::SwappedBack;
    }
    if (GameData.movesLeft > 0) {
        --GameData.movesLeft;
    }
    firstMoveCounted_ = freshAttempt_;
    freshAttempt_ = false;
    if (grid_.needsDelayedDestroy()) {
        return waitFor(Waiting::Delay);
    }
    // Even a first wave with nothing to pop (it only thawed or unblocked) goes on to the next
    // wave: the potions it freed may stand in a line, which must not stay on a settled board.
    return afterWave();
}

void MoveSequencer::beginDropIn() {
    waiting_ = Waiting::Falls;
}

MoveSequencer::Next MoveSequencer::popEnded() {
    if (pendingPops_ > 0) {
        --pendingPops_;
    }
    // A pop that ends while a delay runs, or after the chain has moved on, changes nothing.
    if (waiting_ != Waiting::Pops || pendingPops_ > 0) {
        return Next::Wait;
    }
    return run(Step::PopsEnded);
}

MoveSequencer::Next MoveSequencer::fallEnded() {
    if (fallingCount_ > 0) {
        --fallingCount_;
    }
    if (waiting_ != Waiting::Falls || fallingCount_ > 0) {
        return Next::Wait;
    }
    return run(Step::FallsEnded);
}

MoveSequencer::Next MoveSequencer::endAnimations() {
    switch (waiting_) {
        case Waiting::Pops:
            return run(Step::PopsEnded);
        case Waiting::Falls:
            return run(Step::FallsEnded);
        case Waiting::Nothing:
        case Waiting::Delay:
            break;
    }
    return Next::Wait;
}

MoveSequencer::Next MoveSequencer::delayedDestroy() {
    waiting_ = Waiting::Nothing;
    Log::print("OnDelayedDestroy...1");
    if (grid_.delayedDestroy()) {
        Log::print("OnDelayedDestroy...3");
        return afterWave();
    }
    Log::print("OnDelayedDestroy...2");
    pendingPops_ = 0;
    return run(Step::FallComplete);
}

MoveSequencer::Next MoveSequencer::delayedCheck() {
    waiting_ = Waiting::Nothing;
    if (grid_.checkForCombinations(false)) {
        return afterWave();
    }
    if (grid_.needsDelayedDestroy()) {
        return waitFor(Waiting::Delay);
    }
    Log::print("OnDelayedCheck...4 !!!!!!!!!!!!");
    return Next::Stopped;
}

MoveSequencer::Next MoveSequencer::fallComplete() {
    return run(Step::FallComplete);
}

MoveSequencer::Next MoveSequencer::shuffle() {
    waiting_ = Waiting::Nothing;
    if (!grid_.shuffleTiles()) {
        GameData.shuffleFailed = true;
        return Next::ShuffleFailed;
    }
    if (grid_.testForCombinations()) {
        waiting_ = Waiting::Delay;
        return Next::WaitForDelayedCheck;
    }
    if (grid_.needsDelayedDestroy()) {
        return waitFor(Waiting::Delay);
    }
    grid_.saveBoardState();
    return Next::Settled;
}

int MoveSequencer::takeNewTileSlot(int column) {
    return column >= 0 && column <= 10 ? newTilesInColumn_[column]++ : 0;
}

bool MoveSequencer::goalsReached() {
    for (int i = 0; i < GoalIndex::kCount; ++i) {
        if (GameData.levelGoals[i] != 0 && GameData.levelCollected[i] < GameData.levelGoals[i]) {
            return false;
        }
    }
    return true;
}

MoveSequencer::Next MoveSequencer::waitFor(Waiting what) {
    waiting_ = what;
    return what == Waiting::Delay ? Next::WaitForDelayedDestroy : Next::Wait;
}

// After a wave that matched: its pops carry the chain on; a wave that started none carries
// straight on.
MoveSequencer::Next MoveSequencer::afterWave() {
    return pendingPops_ > 0 ? waitFor(Waiting::Pops) : run(Step::PopsEnded);
}

// The board calls from one wait to the next, in the order the scene makes them. A loop rather
// than calls within calls, so that a board which never settles is given up, not overflowed.
MoveSequencer::Next MoveSequencer::run(Step step) {
    waiting_ = Waiting::Nothing;
    for (int count = 0; count < kMaxSteps; ++count) {
        switch (step) {
            case Step::PopsEnded:
                pendingPops_ = 0;
                if (grid_.makeTilesFall()) {
                    if (fallingCount_ > 0) {
                        return waitFor(Waiting::Falls);
                    }
                    step = Step::FallsEnded;
                } else if (!grid_.checkForCombinations(false)) {
                    step = Step::FallComplete;
                } else if (pendingPops_ > 0) {
                    return waitFor(Waiting::Pops);
                }
                break;
            case Step::FallsEnded:
                fallingCount_ = 0;
                std::fill(std::begin(newTilesInColumn_), std::end(newTilesInColumn_), 0);
                if (!grid_.checkForCombinations(false)) {
                    step = Step::FallComplete;
                } else if (grid_.needsDelayedDestroy()) {
                    return waitFor(Waiting::Delay);
                } else if (pendingPops_ > 0) {
                    return waitFor(Waiting::Pops);
                } else {
                    step = Step::PopsEnded;
                }
                break;
            case Step::FallComplete: {
                const Next next = settledBoard();
                if (next != Next::Wait || waiting_ != Waiting::Nothing) {
                    return next;
                }
                step = Step::PopsEnded;  // a finale that popped nothing
                break;
            }
        }
    }
    Log::print("Board did not settle, level given up");
    return Next::Stopped;
}

// The checks of a still board, in order: time, goals (and the finale), moves, radioactivity,
// the hint. Wait with nothing to wait for: a finale that popped nothing goes on.
MoveSequencer::Next MoveSequencer::settledBoard() {
    if (stopAtSettledBoard_ || GameData.secondsLeft == 0) {
        return Next::Stopped;
    }
    if (goalsReached()) {
        pendingPops_ = 0;
        if (!grid_.destroyAllPowerups()) {
            return Next::Completed;
        }
        return pendingPops_ > 0 ? waitFor(Waiting::Pops) : Next::Wait;
    }
    if (GameData.movesLeft == 0) {
        return Next::Failed;
    }
    if (!freshAttempt_) {
        grid_.onFallComplete();
    }
    return checkForMove();
}

MoveSequencer::Next MoveSequencer::checkForMove() {
    waiting_ = Waiting::Nothing;
    if (grid_.checkForHint()) {
        grid_.saveBoardState();
        return Next::Settled;
    }
    return Next::NeedsShuffle;
}

void MoveSequencer::OnNewTile(CCCell cell) {
    ++fallingCount_;
    if (observer_) {
        observer_->OnNewTile(cell);
    }
}

void MoveSequencer::OnMoveTile(CCCell from, CCCell to) {
    ++fallingCount_;
    if (observer_) {
        observer_->OnMoveTile(from, to);
    }
}

void MoveSequencer::OnThawTile(CCCell cell) {
    if (observer_) {
        observer_->OnThawTile(cell);
    }
}

void MoveSequencer::OnUnblockTile(CCCell cell) {
    if (observer_) {
        observer_->OnUnblockTile(cell);
    }
}

void MoveSequencer::OnDestroyTile(CCCell cell) {
    ++pendingPops_;
    if (observer_) {
        observer_->OnDestroyTile(cell);
    }
}

void MoveSequencer::OnCollectTile(CCCell cell) {
    ++pendingPops_;
    if (observer_) {
        observer_->OnCollectTile(cell);
    }
}

void MoveSequencer::OnChangeTile(CCCell cell) {
    if (observer_) {
        observer_->OnChangeTile(cell);
    }
}

void MoveSequencer::OnSwapTile(CCCell a, CCCell b) {
    // The shuffle leaves the exchange to its listener: the board changes here, the observer
    // only moves the potions.
    grid_.cellSwap(a, b);
    if (observer_) {
        observer_->OnSwapTile(a, b);
    }
}

void MoveSequencer::OnMakeRadioActive(CCCell cell) {
    if (observer_) {
        observer_->OnMakeRadioActive(cell);
    }
}
