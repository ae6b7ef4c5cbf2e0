// The board's hot paths and whole bot games, on the sample levels of the tests.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "SimBot.h"
#include "SimGame.h"
#include "board/LevelFileReader.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

/// A sample level of the tests ("basic.xml") or a shipped level ("Levels/24.xml").
const std::string& levelText(const char* name) {
    // The map lives until the process ends and std::map never moves its entries, so a returned
    // reference stays valid while other names are added.
    static std::map<std::string, std::string> texts;
    auto& text = texts[name];
    // A text that could not be read is kept as empty and so counts as not loaded yet: the next
    // call for that name goes to the disk again.
    if (text.empty()) {
        const std::string folder =
            std::string(name).starts_with("Levels/") ? VIALORA_ASSETS_DIR : VIALORA_FIXTURES_DIR;
        text = LevelFileReader::readFromDisk(folder + "/" + name).value_or("");
    }
    return text;
}

/// Settled starting boards of a level for many seeds, each with its first swap that makes a line.
struct Boards {
    explicit Boards(const char* level) {
        Log::setSink(Log::discard);
        // A seed whose board offers no swap is left out, so there may be fewer than 64 boards.
        // Both vectors grow together, which keeps firstSwaps[k] the swap that belongs to games[k].
        for (uint32_t seed = 1; seed <= 64; ++seed) {
            auto game = std::make_unique<SimGame>(level, levelText(level), seed, 3);
            const auto swaps = SimBot::candidates(game->grid());
            if (!swaps.empty()) {
                firstSwaps.push_back(swaps.front());
                games.push_back(std::move(game));
            }
        }
    }
    std::vector<std::unique_ptr<SimGame>> games;
    std::vector<SimSwap> firstSwaps;
};

void BM_MoveResolution(benchmark::State& state) {
    // Static, because the library calls this function several times while it looks for a fitting
    // iteration count, and the boards need building just once.
    static Boards boards("basic.xml");
    RandomSource random;
    CGrid grid;
    grid.setRandomSource(&random);
    LevelResolver resolver(grid);
    resolver.setStopAtSettledBoard(true);
    resolver.setSecondsPerMove(0);
    const int scoreBefore = GameData.levelScore;
    size_t i = 0;
    for (auto _ : state) {
        // Goes round the boards: with 64 of them, iteration 64 takes board 0 again.
        const size_t k = i++ % boards.games.size();
        // The move is played on a copy, so the stored board stays as it was and its first swap
        // still fits on the next round. The copying is part of the measured time.
        grid.copyBoardFrom(boards.games[k]->grid());
        // Assigns into the object the grid already points to, so board k meets the same random
        // state each time it comes up.
        random = boards.games[k]->random();
        benchmark::DoNotOptimize(resolver.playSwap(boards.firstSwaps[k].a, boards.firstSwaps[k].b));
        // The score is global and outlives the iteration; putting it back gives each move the same
        // starting score.
        GameData.levelScore = scoreBefore;
    }
}
BENCHMARK(BM_MoveResolution);

void BM_CheckForHint(benchmark::State& state) {
    static Boards boards("basic.xml");
    CGrid& grid = boards.games.front()->grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.checkForHint());
    }
}
BENCHMARK(BM_CheckForHint);

void BM_TestForCombinations(benchmark::State& state) {
    static Boards boards("basic.xml");
    CGrid& grid = boards.games.front()->grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.testForCombinations());
    }
}
BENCHMARK(BM_TestForCombinations);

void BM_ShuffleTiles(benchmark::State& state) {
    static Boards boards("basic.xml");
    // Not reset inside the loop: each iteration starts from the same board, but the random
    // sequence runs on from the shuffle before.
    RandomSource random;
    CGrid grid;
    grid.setRandomSource(&random);
    LevelResolver listener(grid);  // makes the exchanges the shuffle asks for
    for (auto _ : state) {
        grid.copyBoardFrom(boards.games.front()->grid());
        benchmark::DoNotOptimize(grid.shuffleTiles());
    }
}
BENCHMARK(BM_ShuffleTiles);

/// A whole game of a bot from loading the level to its end; reports games per second.
void playGames(benchmark::State& state, const char* level, SimOptions::Strategy strategy) {
    Log::setSink(Log::discard);
    const std::string& text = levelText(level);
    uint32_t seed = 1;
    for (auto _ : state) {
        // Built inside the loop, so the games per second include the loading of the level.
        SimGame game(level, text, seed, 3);
        // Game and bot share one seed, raised only here: the first iteration plays both with 1,
        // the second with 2.
        SimBot bot(strategy, seed++);
        // The limit of 200 moves ends a game that would otherwise go on for as long as the bot
        // finds swaps.
        while (game.playing() && game.resolver().movesMade() < 200) {
            const auto swap = bot.choose(game.grid());
            if (!swap || !game.resolver().playSwap(swap->a, swap->b)) {
                break;
            }
        }
        benchmark::DoNotOptimize(game.endScore());
    }
    // A rate counter is divided by the measured time: 500 games in 2 seconds show as 250.
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameRandomBot(benchmark::State& state, const char* level) {
    playGames(state, level, SimOptions::Strategy::Random);
}
void BM_GameGreedyBot(benchmark::State& state, const char* level) {
    playGames(state, level, SimOptions::Strategy::Greedy);
}
BENCHMARK_CAPTURE(BM_GameRandomBot, basic, "basic.xml");
BENCHMARK_CAPTURE(BM_GameRandomBot, obstacles, "obstacles.xml");
BENCHMARK_CAPTURE(BM_GameRandomBot, poison, "poison.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, basic, "basic.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, obstacles, "obstacles.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, poison, "poison.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, level5, "Levels/5.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, level24, "Levels/24.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, level47, "Levels/47.xml");
BENCHMARK_CAPTURE(BM_GameGreedyBot, level109, "Levels/109.xml");

}  // namespace
