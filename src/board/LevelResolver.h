#pragma once

#include "board/CCCell.h"
#include "board/CGridListener.h"

class CGrid;

/// Plays a level on a board without animation: it calls the board in the order the level scene
/// does from one settled board to the next (first wave, swap back, counted move, pops, falls and
/// waves, the delayed destroy, the settled-board checks, the hint, the shuffle, the undo snapshot
/// and the finale of power potions). Every rule stays in CGrid; this only sequences it.
///
/// It is the board's listener (it makes the exchanges the shuffle asks for) and passes every
/// report on to an optional observer.
///
///     LevelResolver resolver(grid);
///     resolver.start();
///     resolver.playSwap({4, 5}, {5, 5});
class LevelResolver : public CGridListener {
public:
    enum class Result { Playing, Won, Lost };

    explicit LevelResolver(CGrid& grid);

    void setObserver(CGridListener* observer) { observer_ = observer; }
    /// Seconds of a timed level that one counted move uses up.
    void setSecondsPerMove(int seconds) { secondsPerMove_ = seconds; }
    /// Stop each move at the settled board, before the checks (bots judge candidate moves so).
    void setStopAtSettledBoard(bool stop) { stopAtSettledBoard_ = stop; }

    /// Prepares a freshly loaded level (super cells, collectible colours) and settles the board
    /// that has dropped in.
    void start();

    /// Makes the player's swap of two neighbouring cells and resolves it. False when the swap
    /// cannot be made, makes no match (it is taken back), or the level is over.
    bool playSwap(CCCell a, CCCell b);

    Result result() const { return result_; }
    /// The level was given up because a move's cascade never settled.
    bool gaveUpUnsettled() const { return gaveUpUnsettled_; }
    int movesMade() const { return movesMade_; }
    /// The final score and stars as the result screen reckons them; 0 stars unless won.
    int finalScore() const;
    int stars() const;

    // The board's reports.
    void OnNewTile(CCCell cell) override;
    void OnMoveTile(CCCell from, CCCell to) override;
    void OnThawTile(CCCell cell) override;
    void OnUnblockTile(CCCell cell) override;
    void OnDestroyTile(CCCell cell) override;
    void OnCollectTile(CCCell cell) override;
    void OnChangeTile(CCCell cell) override;
    void OnSwapTile(CCCell a, CCCell b) override;
    void OnMakeRadioActive(CCCell cell) override;

private:
    /// The scene's callbacks that carry a move on.
    enum class Step { PopsEnded, FallsEnded, DelayedDestroy, DelayedCheck, FallComplete, Waiting };

    void run(Step step);
    Step popsEnded();
    Step fallsEnded();
    Step delayedDestroy();
    Step delayedCheck();
    Step fallComplete();
    Step shuffle();
    bool wave(bool firstAfterSwap);
    bool swapIsAllowed(CCCell a, CCCell b);
    /// Charges a move's seconds on a timed level; false when the time ran out.
    bool useMoveTime();
    static bool goalsReached();

    CGrid& grid_;
    CGridListener* observer_ = nullptr;
    Result result_ = Result::Playing;
    int pendingPops_ = 0;
    int movesMade_ = 0;
    int secondsPerMove_ = 3;
    bool freshAttempt_ = true;
    bool gaveUpUnsettled_ = false;
    bool stopAtSettledBoard_ = false;
};
