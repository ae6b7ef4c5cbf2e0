#include "SimBot.h"

#include <algorithm>
#include <iterator>

#include "state/CGameData.h"

namespace {

/// GameData's level-run fields that resolving a move changes.
struct LevelRunFields {
    LevelRunFields() {
        std::copy(std::begin(GameData.levelCollected), std::end(GameData.levelCollected),
                  std::begin(collected));
    }
    void restore() const {
        GameData.levelScore = score;
        GameData.movesLeft = movesLeft;
        GameData.secondsLeft = secondsLeft;
        GameData.elapsedTime = elapsed;
        GameData.shuffleFailed = shuffleFailed;
        std::copy(std::begin(collected), std::end(collected), std::begin(GameData.levelCollected));
    }

    int score = GameData.levelScore;
    int movesLeft = GameData.movesLeft;
    int secondsLeft = GameData.secondsLeft;
    double elapsed = GameData.elapsedTime;
    bool shuffleFailed = GameData.shuffleFailed;
    int collected[100] = {};
};

}  // namespace

// A stream of its own, so the bot's choices do not shift the board's draws.
SimBot::SimBot(SimOptions::Strategy strategy, uint32_t seed)
    : strategy_(strategy), random_(seed ^ 0x9E3779B9u) {
    trialGrid_.setRandomSource(&trialRandom_);
    trialResolver_.setStopAtSettledBoard(true);
    // A trial must never run the clock out and end its resolver's game.
    trialResolver_.setSecondsPerMove(0);
}

std::vector<SimSwap> SimBot::candidates(const CGrid& grid) {
    std::vector<SimSwap> swaps;
    for (const auto& [mover, target] : grid.lineMoves()) {
        swaps.push_back({mover, target});
    }
    return swaps;
}

std::optional<SimSwap> SimBot::choose(const CGrid& grid) {
    const std::vector<SimSwap> swaps = candidates(grid);
    if (swaps.empty()) {
        return std::nullopt;
    }
    if (strategy_ == SimOptions::Strategy::Random) {
        return swaps[static_cast<size_t>(random_.below(static_cast<int>(swaps.size())))];
    }
    // The trials refill from a guess of the bot's own, the same for every candidate, not from the
    // board's source: a player cannot see which potions will drop in next, and neither may the bot.
    // Its first draw is spent here, which fills the generator's table once: every trial then
    // starts from a ready table instead of regenerating it.
    guessedRefills_.seed(random_.next());
    guessedRefills_.next();
    size_t best = 0;
    Gain bestGain = tryOnCopy(grid, swaps[0], guessedRefills_);
    for (size_t i = 1; i < swaps.size(); ++i) {
        const Gain gain = tryOnCopy(grid, swaps[i], guessedRefills_);
        if (gain > bestGain) {
            best = i;
            bestGain = gain;
        }
    }
    return swaps[best];
}

SimBot::Gain SimBot::tryOnCopy(const CGrid& grid, const SimSwap& swap, const RandomSource& refills) {
    const LevelRunFields before;
    const int progressBefore = goalProgress();
    trialGrid_.copyBoardFrom(grid);
    trialRandom_ = refills;
    trialResolver_.playSwap(swap.a, swap.b);
    const Gain gain{goalProgress() - progressBefore, GameData.levelScore - before.score};
    before.restore();
    return gain;
}

int SimBot::goalProgress() {
    int progress = 0;
    for (int i = 0; i <= 9; ++i) {
        if (GameData.levelGoals[i] > 0) {
            progress += std::min(GameData.levelCollected[i], GameData.levelGoals[i]);
        }
    }
    return progress;
}
