/*
 * Plays one bot game and condenses it into a SimOutcome, and picks percentiles from a sorted list
 * of numbers.
 */
#include "SimPlay.h"

#include <algorithm>
#include <cmath>

#include "SimBot.h"
#include "SimGame.h"

SimOutcome playBotGame(const std::string& levelPath, const std::string& levelText, uint32_t seed,
                       SimOptions::Strategy strategy, int secondsPerMove, int maxMoves) {
    SimGame game(levelPath, levelText, seed, secondsPerMove);
    SimOutcome outcome;
    if (!game.loaded()) {
        return outcome;
    }
    outcome.loaded = true;
    SimBot bot(strategy, seed);
    while (game.playing() && game.resolver().movesMade() < maxMoves) {
        const auto swap = bot.choose(game.grid());
        // Without a swap from the bot, or when the resolver refuses it, the loop stops and the
        // outcome is taken from the game as it stands.
        if (!swap || !game.resolver().playSwap(swap->a, swap->b)) {
            break;
        }
    }
    outcome.won = game.resolver().result() == LevelResolver::Result::Won;
    outcome.score = game.endScore();
    outcome.stars = game.resolver().stars();
    outcome.movesUsed = game.resolver().movesMade();
    return outcome;
}

int percentileOfSorted(const std::vector<int>& sorted, int percent) {
    if (sorted.empty()) {
        return 0;
    }
    // Five values at 50 percent give ceil(2.5) = 3, the third value. The clamp turns rank 0, from
    // 0 percent, into the first.
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
