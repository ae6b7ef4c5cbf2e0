#pragma once

#include <optional>
#include <vector>

#include "SimOptions.h"
#include "board/CGrid.h"
#include "board/LevelResolver.h"
#include "platform/RandomSource.h"

/// Chooses the next swap of a game: a random one among those that make a line, or the one whose
/// resolution gains the most goal progress and then score, found by playing every candidate on
/// a copy of the board.
class SimBot {
public:
    SimBot(SimOptions::Strategy strategy, uint32_t seed);

    /// Nothing when the board has no swap that makes a line.
    std::optional<SimSwap> choose(const CGrid& grid);

    /// Every neighbouring pair whose swap makes a line by the hint rule, in column order; the
    /// first cell of each is the one that moves into the line.
    static std::vector<SimSwap> candidates(const CGrid& grid);

private:
    struct Gain {
        int goalProgress = 0;
        int score = 0;
        bool operator>(const Gain& other) const {
            return goalProgress != other.goalProgress ? goalProgress > other.goalProgress
                                                      : score > other.score;
        }
    };

    Gain tryOnCopy(const CGrid& grid, const SimSwap& swap, const RandomSource& refills);
    static int goalProgress();

    SimOptions::Strategy strategy_;
    RandomSource random_;
    RandomSource guessedRefills_{0};
    CGrid trialGrid_;
    RandomSource trialRandom_{0};
    LevelResolver trialResolver_{trialGrid_};
};
