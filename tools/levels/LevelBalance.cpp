/*
 * Measures how hard levels are by letting a greedy and a random bot play them many times.
 * measureLevels spreads the levels over worker processes, and each worker runs measureLevel, which
 * plays seeded games and reduces them to a LevelStats. The sorted winning scores then yield a
 * median and, through scoreForThreeStarShare, a suggested score.
 */
#include "LevelBalance.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ProgressBar.h"
#include "SimPlay.h"
#include "TargetBand.h"
#include "WorkerProcesses.h"
#include "board/LevelScore.h"
#include "platform/Log.h"

uint32_t firstSeedOf(uint32_t seed, int level) {
    // Unsigned arithmetic wraps without error. The wide factor keeps levels from sharing seeds as
    // long as a level plays at most 1000003 games: with seed 1, level 2 starts at 2000007.
    return seed + static_cast<uint32_t>(level) * 1000003u;
}

LevelStats measureLevel(const LevelFile& level, const BalanceOptions& options) {
    // The board's log is chatter for thousands of games.
    const auto previousSink = Log::setSink(Log::discard);
    LevelStats stats;
    std::vector<int> winScores;
    long long greedyMoves = 0;
    const uint32_t first = firstSeedOf(options.seed, level.number);
    stats.measured = true;
    for (int i = 0; i < options.games; ++i) {
        // Both bots get the same seed in each round, so their results differ by strategy and not
        // by the draw of seeds.
        const uint32_t seed = first + static_cast<uint32_t>(i);
        const SimOutcome greedy = playBotGame(level.path, level.text, seed, SimOptions::Strategy::Greedy,
                                              options.secondsPerMove, options.maxMoves);
        const SimOutcome random = playBotGame(level.path, level.text, seed, SimOptions::Strategy::Random,
                                              options.secondsPerMove, options.maxMoves);
        if (!greedy.loaded || !random.loaded) {
            stats.measured = false;
            break;
        }
        greedyMoves += greedy.movesUsed;
        if (greedy.won) {
            ++stats.greedyWins;
            stats.greedyThreeStarWins += greedy.stars == 3 ? 1 : 0;
            winScores.push_back(greedy.score);
        }
        stats.randomWins += random.won ? 1 : 0;
    }
    stats.games = options.games;
    stats.greedyMovesMean = options.games ? static_cast<double>(greedyMoves) / options.games : 0.0;
    // The median and the share search below both need ascending order.
    std::sort(winScores.begin(), winScores.end());
    stats.greedyWinScoreMedian = percentileOfSorted(winScores, 50);
    stats.suggestedScore = scoreForThreeStarShare(winScores, threeStarShareOf(level.number));
    Log::setSink(previousSink);
    return stats;
}

std::vector<LevelStats> measureLevels(const std::vector<LevelFile>& levels, const BalanceOptions& options) {
    ProgressBar progress(static_cast<int>(levels.size()), 1, "levels");
    progress.update(0);
    return runInWorkers<LevelStats>(
        levels.size(), options.workers, [&](size_t i) { return measureLevel(levels[i], options); },
        LevelStats{}, [&progress](int done) { progress.update(done); });
}

int scoreForThreeStarShare(const std::vector<int>& sortedWinScores, double share) {
    if (sortedWinScores.empty()) {
        return 0;
    }
    // Three stars go to final scores above a whole thousand; find the thousand that lets the
    // share closest to the wanted one through.
    const auto shareAbove = [&](int threshold) {
        // upper_bound skips scores equal to the threshold, so only those strictly above it count.
        const auto above = sortedWinScores.end() -
                           std::upper_bound(sortedWinScores.begin(), sortedWinScores.end(), threshold);
        return static_cast<double>(above) / static_cast<double>(sortedWinScores.size());
    };
    int best = 0;
    for (int threshold = 0; threshold <= sortedWinScores.back(); threshold += 1000) {
        // The strict comparison keeps the lowest thousand on a tie. For wins of 1500, 2500, 3500
        // and 4500 and a share of 0.5, 3000 lets exactly half through and is chosen.
        if (std::abs(shareAbove(threshold) - share) < std::abs(shareAbove(best) - share)) {
            best = threshold;
        }
    }
    // The smallest round score whose three-star threshold is that thousand.
    for (int score = std::max(10, static_cast<int>(best / 0.85) / 10 * 10 - 20); score < 100000000;
         score += 10) {
        // The search starts just under best / 0.85, at 3500 for a best of 3000, and lets
        // LevelScore::stars itself confirm the exact edge.
        if (LevelScore::stars(best + 1, score) == 3 && LevelScore::stars(best, score) != 3) {
            return score;
        }
    }
    return 0;
}
