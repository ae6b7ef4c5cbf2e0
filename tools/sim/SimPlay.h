#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimOptions.h"

/// How one bot game of a level ended.
struct SimOutcome {
    bool loaded = false;
    bool won = false;
    /// The final score of a won game; the score reached otherwise.
    int score = 0;
    /// 1 to 3 for a won game, 0 otherwise.
    int stars = 0;
    int movesUsed = 0;
};

/// Plays one whole game of a level with a bot: the board and the bot draw from streams seeded
/// by `seed`, so the same seed replays the same game. The bot gives up after `maxMoves`.
SimOutcome playBotGame(const std::string& levelPath, const std::string& levelText, uint32_t seed,
                       SimOptions::Strategy strategy, int secondsPerMove, int maxMoves);

/// The entry at a percentile of sorted values, by nearest rank; 0 for no values.
int percentileOfSorted(const std::vector<int>& sorted, int percent);
