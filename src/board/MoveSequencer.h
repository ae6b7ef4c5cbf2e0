#pragma once

#include "board/CCCell.h"
#include "board/CGridListener.h"

class CGrid;

/// The chain of a move, from a swap to the next still board: the first wave, the swap taken
/// back, the counted move, pops, falls and refills, the waves they set off, the delayed destroy,
/// and the checks of the settled board (goals and the finale of power potions, moves used up,
/// radioactivity, the hint, the shuffle, the undo snapshot). Every rule stays in CGrid; this
/// only decides which board call comes next, and keeps the counters that say when.
///
/// Two drivers: the level scene calls the "ended" operations from the ends of its animations
/// and delays; LevelResolver (the simulator and the bots) ends every animation at once. Both
/// make the same board calls in the same order, so the bots play the real game.
///
/// It is the board's listener: it counts the pops and falls it hears of, makes the exchanges
/// the shuffle asks for, and passes every report on to an observer (the scene animates them).
/// An observer that cannot animate a counted pop or fall (its potion is missing) ends it at once.
///
///     MoveSequencer sequencer(grid);
///     sequencer.beginSwap(a, b);                    // the potions start moving
///     follow(sequencer.checkSwap());                // when they arrive
///     follow(sequencer.popEnded());                 // at the end of each pop, and so on
class MoveSequencer : public CGridListener {
public:
    /// What the driver does next.
    enum class Next {
        Wait,                   ///< Animations are running; their ends carry the chain on.
        WaitForDelayedDestroy,  ///< After a second, delayedDestroy().
        WaitForDelayedCheck,    ///< After a second (a shuffle made lines), delayedCheck().
        SwappedBack,            ///< The swap made no line and was taken back; no move counted.
        Settled,                ///< A move exists and the board is saved for undo: play goes on.
        NeedsShuffle,           ///< No move exists: shuffle() (after a notice once play runs).
        Completed,              ///< The goals are reached and no power potion is left.
        Failed,                 ///< No move is left in the move limit.
        ShuffleFailed,          ///< Nothing could be shuffled: the level fails without a continue.
        Stopped,                ///< Time is up (or a shuffle's lines vanished): no further check.
    };

    explicit MoveSequencer(CGrid& grid);

    void setObserver(CGridListener* observer) { observer_ = observer; }
    /// Stop every chain at the settled board, before its checks (bots judge moves so).
    void setStopAtSettledBoard(bool stop) { stopAtSettledBoard_ = stop; }

    // The player's (or the tutorial's) swap.

    /// Exchanges the two cells; their potions start moving.
    void beginSwap(CCCell a, CCCell b);
    /// The potions have arrived: the first wave. A counted move is taken off the moves left.
    Next checkSwap();
    /// Whether the last checked swap was the first counted move of the attempt.
    bool firstMoveCounted() const { return firstMoveCounted_; }

    // The ends of animations and delays.

    /// Potions the driver drops in itself (the start of a level, a restored board): call
    /// beginDropIn, then fallStarted for each; the last landing makes the first check.
    void beginDropIn();
    void fallStarted() { ++fallingCount_; }
    Next popEnded();
    Next fallEnded();
    /// Ends whatever the chain waits for at once (a driver without animations).
    Next endAnimations();
    Next delayedDestroy();
    Next delayedCheck();
    /// The settled-board checks, as at the end of a chain.
    Next fallComplete();
    /// Only the last of them: a move is looked for (Settled, and saved for undo) or the board
    /// needs a shuffle. A continue looks at its still board so.
    Next checkForMove();
    Next shuffle();

    /// How many new potions column x has had in this refill, counting this one (they start
    /// stacked above the board).
    int takeNewTileSlot(int column);

    /// No counted move has been made in this attempt; a completion or failure sets it again.
    bool isFreshAttempt() const { return freshAttempt_; }
    void setFreshAttempt(bool fresh) { freshAttempt_ = fresh; }
    /// True while a chain is under way (animations or a delay to wait for).
    bool isBusy() const { return waiting_ != Waiting::Nothing; }
    int pendingPops() const { return pendingPops_; }
    int fallingCount() const { return fallingCount_; }

    /// The goals of GameData's level run are all reached (a level without goals at once).
    static bool goalsReached();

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
    enum class Waiting { Nothing, Pops, Falls, Delay };
    enum class Step { PopsEnded, FallsEnded, FallComplete };

    Next run(Step step);
    Next afterWave();
    Next waitFor(Waiting what);
    Next settledBoard();

    CGrid& grid_;
    CGridListener* observer_ = nullptr;
    Waiting waiting_ = Waiting::Nothing;
    int pendingPops_ = 0;
    int fallingCount_ = 0;
    int newTilesInColumn_[11] = {};
    CCCell swapA_;
    CCCell swapB_;
    bool freshAttempt_ = true;
    bool firstMoveCounted_ = false;
    bool stopAtSettledBoard_ = false;
};
