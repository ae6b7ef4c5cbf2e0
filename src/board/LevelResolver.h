#pragma once

#include "board/CCCell.h"
#include "board/MoveSequencer.h"

class CGrid;
class CGridListener;

/// Plays a level on a board without animation: it drives the same move sequencer as the level
/// scene, ending every pop, fall and delay at once, from one settled board to the next (first
/// wave, swap back, counted move, pops, falls and waves, the delayed destroy, the settled-board
/// checks, the hint, the shuffle, the undo snapshot and the finale of power potions).
///
///     LevelResolver resolver(grid);
///     resolver.start();
///     resolver.playSwap({4, 5}, {5, 5});
class LevelResolver {
public:
    enum class Result { Playing, Won, Lost };

    explicit LevelResolver(CGrid& grid);

    /// Hears every report of the board (the sequencer passes them on).
    void setObserver(CGridListener* observer) { sequencer_.setObserver(observer); }
    /// Seconds of a timed level that one counted move uses up.
    void setSecondsPerMove(int seconds) { secondsPerMove_ = seconds; }
    /// Stop each move at the settled board, before the checks (bots judge candidate moves so).
    void setStopAtSettledBoard(bool stop) { sequencer_.setStopAtSettledBoard(stop); }

    /// Prepares a freshly loaded level (super cells, collectible colours) and settles the board
    /// that has dropped in.
    void start();

    /// Makes the player's swap of two neighbouring cells and resolves it. False when the swap
    /// cannot be made, makes no match (it is taken back), or the level is over.
    bool playSwap(CCCell a, CCCell b);

    Result result() const { return result_; }
    /// The level was given up because a move's cascade never settled.
    bool gaveUpUnsettled() const { return gaveUpUnsettled_; }
    /// The sequencer the resolver drives (the board's listener).
    MoveSequencer& sequencer() { return sequencer_; }
    int movesMade() const { return movesMade_; }
    /// The final score and stars as the result screen reckons them; 0 stars unless won.
    int finalScore() const;
    int stars() const;

private:
    /// Follows the sequencer until the board is still or the level is over.
    void follow(MoveSequencer::Next next);
    bool swapIsAllowed(CCCell a, CCCell b);
    /// Charges a move's seconds on a timed level; false when the time ran out.
    bool useMoveTime();

    CGrid& grid_;
    MoveSequencer sequencer_;
    Result result_ = Result::Playing;
    int movesMade_ = 0;
    int secondsPerMove_ = 3;
    bool gaveUpUnsettled_ = false;
};
