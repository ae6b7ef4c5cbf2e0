/*
 * Plays a level either with a given list of swaps or as a series of bot games, and prints the
 * results as text or JSON. runMoves keeps one SimGame and has printMove show the board after each
 * swap, while runGames gathers a SimOutcome per seed and prints only the totals. Score, moves and
 * seconds for the move reports come from the global GameData, which creating a SimGame resets, so
 * they describe the game created last.
 */
#include "SimReports.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "board/JsonLine.h"
#include "board/MoveLog.h"
#include "ProgressBar.h"
#include "SimGame.h"
#include "SimPlay.h"
#include "state/CGameData.h"

namespace {

// A null swap marks the starting board: the JSON line then gets an empty cell list, and the text
// says "start" instead of a move.
void printMove(const SimOptions& options, SimGame& game, int move, const SimSwap* swap, bool matched) {
    std::vector<int> swapCells;
    if (swap) {
        swapCells = {swap->a.x, swap->a.y, swap->b.x, swap->b.y};
    }
    if (options.json) {
        std::printf("%s\n", MoveLog::boardLine(game.grid(), move, swapCells, matched).c_str());
        return;
    }
    if (swap) {
        std::printf("move %d (%d,%d)-(%d,%d): %s\n", move, swap->a.x, swap->a.y, swap->b.x, swap->b.y,
                    matched ? "matched" : "no match");
    } else {
        std::printf("start\n");
    }
    std::printf("score %d, moves left %d, seconds left %d\n", GameData.levelScore, GameData.movesLeft,
                GameData.secondsLeft);
    for (const std::string& row : MoveLog::BoardRows(game.grid()).codes) {
        std::printf("  |%s|\n", row.c_str());
    }
}

}  // namespace

int runMoves(const SimOptions& options, const std::string& levelText) {
    SimGame game(options.levelPath, levelText, options.seed, options.secondsPerMove);
    if (!game.loaded()) {
        std::fprintf(stderr, "vialora-sim: cannot read level %s\n", options.levelPath.c_str());
        return 1;
    }
    printMove(options, game, 0, nullptr, false);
    int move = 0;
    // A swap without a match is printed and numbered like the others, so the move number is the
    // position in the list and can differ from the resolver's own move count.
    for (const SimSwap& swap : options.swaps) {
        const bool matched = game.resolver().playSwap(swap.a, swap.b);
        printMove(options, game, ++move, &swap, matched);
    }
    const int stars = game.resolver().stars();
    if (options.json) {
        std::printf("%s\n",
                    MoveLog::resultLine(game.resultName(), GameData.levelScore, game.endScore(), stars).c_str());
    } else {
        std::printf("result %s, score %d, final score %d, stars %d\n", game.resultName().c_str(),
                    GameData.levelScore, game.endScore(), stars);
    }
    return 0;
}

int runGames(const SimOptions& options, const std::string& levelText) {
    // Every score is kept, not just a running sum, because the percentiles need the sorted list.
    std::vector<int> scores;
    std::array<int, 4> stars{};
    int wins = 0;
    // Wider than int because the option limits allow 100000000 games of 100000 moves.
    long long movesUsed = 0;
    ProgressBar progress(options.games);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < options.games; ++i) {
        // Unsigned addition wraps, so after seed 4294967295 comes seed 0.
        const uint32_t seed = options.seed + static_cast<uint32_t>(i);
        const SimOutcome outcome = playBotGame(options.levelPath, levelText, seed, options.strategy,
                                               options.secondsPerMove, options.maxMoves);
        if (!outcome.loaded) {
            std::fprintf(stderr, "vialora-sim: cannot read level %s\n", options.levelPath.c_str());
            return 1;
        }
        wins += outcome.won ? 1 : 0;
        scores.push_back(outcome.score);
        // The star count is the index, which relies on it staying within 0 to 3.
        ++stars[static_cast<size_t>(outcome.stars)];
        movesUsed += outcome.movesUsed;
        progress.update(i + 1);
    }
    // Taken before the summing and sorting, so the speed covers the games, with their level
    // loading and the progress updates.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A double, so that the divisions below keep their fraction: 1 win in 4 games gives 0.25, not
    // 0. The option parser accepts no game count below 1, so the divisor is not zero.
    const double games = options.games;
    double scoreSum = 0.0;
    for (int score : scores) {
        scoreSum += score;
    }
    // percentileOfSorted expects ascending order, so this has to come before both kinds of output.
    std::sort(scores.begin(), scores.end());
    const double gamesPerSecond = seconds > 0.0 ? games / seconds : 0.0;
    if (options.json) {
        JsonLine line;
        line.add("games", options.games)
            .add("wins", wins)
            .add("winRate", wins / games, 4)
            .add("scoreMean", scoreSum / games, 1)
            .add("scoreP50", percentileOfSorted(scores, 50))
            .add("scoreP90", percentileOfSorted(scores, 90))
            .add("stars", std::vector<int>(stars.begin(), stars.end()))
            .add("movesUsedMean", static_cast<double>(movesUsed) / games, 2)
            .add("gamesPerSecond", gamesPerSecond, 1);
        std::printf("%s\n", line.str().c_str());
        return 0;
    }
    std::printf("level %s, %d games, %s bot, seeds %u to %u\n", options.levelPath.c_str(), options.games,
                options.strategy == SimOptions::Strategy::Greedy ? "greedy" : "random", options.seed,
                options.seed + static_cast<uint32_t>(options.games - 1));
    std::printf("wins        %d (%.1f %%)\n", wins, 100.0 * wins / games);
    std::printf("score       mean %.1f, p50 %d, p90 %d\n", scoreSum / games, percentileOfSorted(scores, 50),
                percentileOfSorted(scores, 90));
    std::printf("stars       0: %d, 1: %d, 2: %d, 3: %d\n", stars[0], stars[1], stars[2], stars[3]);
    std::printf("moves used  mean %.2f\n", static_cast<double>(movesUsed) / games);
    std::printf("speed       %.1f games per second\n", gamesPerSecond);
    return 0;
}
