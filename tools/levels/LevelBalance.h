#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// How the bots are run over a set of levels.
struct BalanceOptions {
    int games = 1000;
    uint32_t seed = 1;
    int workers = 1;
    int secondsPerMove = 4;
    int maxMoves = 200;
};

/// One level file to measure.
struct LevelFile {
    int number = 0;
    std::string path;
    std::string text;
};

/// What the bots did on one level (plain data: it is measured in a worker process).
struct LevelStats {
    bool measured = false;
    int games = 0;
    int greedyWins = 0;
    int greedyThreeStarWins = 0;
    int greedyWinScoreMedian = 0;
    double greedyMovesMean = 0.0;
    int randomWins = 0;
    /// A "score" that would give three stars to the designed share of the greedy wins.
    int suggestedScore = 0;

    double greedyWinPercent() const { return games ? 100.0 * greedyWins / games : 0.0; }
    double randomWinPercent() const { return games ? 100.0 * randomWins / games : 0.0; }
    double threeStarShare() const {
        return greedyWins ? static_cast<double>(greedyThreeStarWins) / greedyWins : 0.0;
    }
};

/// The game seeds of a level depend only on the base seed and the level's number, so a level
/// measures the same alone, in a set, or on any number of workers.
uint32_t firstSeedOf(uint32_t seed, int level);

/// Plays `games` greedy and `games` random games of one level.
LevelStats measureLevel(const LevelFile& level, const BalanceOptions& options);

/// Measures every level, on `options.workers` processes, with a progress bar on a terminal.
std::vector<LevelStats> measureLevels(const std::vector<LevelFile>& levels, const BalanceOptions& options);

/// The smallest score attribute whose three-star threshold lets about `share` of the sorted
/// winning final scores through.
int scoreForThreeStarShare(const std::vector<int>& sortedWinScores, double share);
