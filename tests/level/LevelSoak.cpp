// Every level played through the real level scene, in one process: the greedy bot's swaps go
// in as fingers on the window, frames are stepped without drawing, and each attempt's moves log
// must be the simulator's for the same seed and swaps. A level that does not settle after a
// generous number of frames fails with its seed and swaps. Resident memory is measured after
// every round of all the levels.
//
//     level_soak [--attempts N] [--swaps N] [gtest options]
//
// --attempts: level attempts, the levels in turn, each round on a new seed (default 121: every
// level once); --swaps: the most swaps of an attempt, 0 for none (default), playing each to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

#include "LevelPlayTestSupport.h"
#include "SimBot.h"
#include "SimGame.h"
#include "app/SceneTable.h"
#include "board/LevelFileReader.h"
#include "board/MoveLog.h"

namespace {

struct SoakOptions {
    int attempts = 121;
    int maxSwaps = 0;
};
SoakOptions soakOptions;

// Ten minutes of game time for a swap to settle. A won level's finale sets off every power-up
// and the moves left as power-ups, one after another: a super potion's win on level 7 runs for
// over a minute.
constexpr int kFramesToSettle = 60 * 600;

std::vector<int> everyLevel() {
    std::vector<int> levels;
    for (int level = 1; level <= 110; ++level) {
        levels.push_back(level);
    }
    for (int level = 1000; level <= 1010; ++level) {
        levels.push_back(level);
    }
    return levels;
}

std::string levelPath(int level) {
    return std::string(VIALORA_LEVELS_DIR) + "/" + std::to_string(level) + ".xml";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isTimed(const std::string& levelText) {
    return levelText.find("<time") != std::string::npos;
}

long residentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// The swaps a moves log shows, in order.
std::vector<SimSwap> loggedSwaps(const std::vector<std::string>& lines) {
    static const std::regex swap(R"("swap":\[(\d+),(\d+),(\d+),(\d+)\])");
    std::vector<SimSwap> swaps;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, swap)) {
            swaps.push_back({{std::stoi(m[1]), std::stoi(m[2])}, {std::stoi(m[3]), std::stoi(m[4])}});
        }
    }
    return swaps;
}

/// The lines vialora-sim --moves ... --json prints for these swaps.
std::vector<std::string> simulatorLines(int level, uint32_t seed, const std::vector<SimSwap>& swaps) {
    const std::string text = readFile(levelPath(level));
    SimGame game(levelPath(level), text, seed, isTimed(text) ? 0 : SimOptions().secondsPerMove);
    std::vector<std::string> lines = {MoveLog::boardLine(game.grid(), 0, {}, false)};
    int move = 0;
    for (const SimSwap& swap : swaps) {
        const bool matched = game.resolver().playSwap(swap.a, swap.b);
        lines.push_back(
            MoveLog::boardLine(game.grid(), ++move, {swap.a.x, swap.a.y, swap.b.x, swap.b.y}, matched));
    }
    lines.push_back(MoveLog::resultLine(game.resultName(), GameData.levelScore, game.endScore(),
                                        game.resolver().stars()));
    return lines;
}

/// A timed level's clock is the scene's frames: the simulator plays it with no time per move, and
/// the seconds left, and the final score that counts them, are left out of the comparison.
std::string withoutClock(const std::string& line) {
    static const std::regex clock(R"re("(secondsLeft|finalScore)":-?\d+)re");
    return std::regex_replace(line, clock, "\"$1\":_");
}

std::string describe(const std::vector<SimSwap>& swaps) {
    std::ostringstream text;
    for (const SimSwap& swap : swaps) {
        text << (text.tellp() > 0 ? ";" : "") << swap.a.x << "," << swap.a.y << "," << swap.b.x << ","
             << swap.b.y;
    }
    return text.str();
}

class LevelSoak : public LevelPlay {
protected:
    LevelSoak() {
        // Leaving a level (won, or a new attempt) goes nowhere: the soak opens the next one.
        SceneTable::set(SceneId::Map, [] { return Scene::create(); });
        SceneTable::set(SceneId::Level, [] { return Scene::create(); });
    }

    struct Attempt {
        std::vector<std::string> lines;
        bool stalled = false;
        int frames = 0;
        int longestSettle = 0;
    };

    bool ended() const {
        const std::vector<std::string> lines = loggedMoves();
        return !lines.empty() && lines.back().rfind("{\"result\"", 0) == 0;
    }

    /// Steps frames until the board takes a finger again or the level has ended; false when it
    /// did neither within the frames allowed.
    bool settle(Attempt& attempt) {
        for (int frame = 0; frame < kFramesToSettle; ++frame) {
            attempt.longestSettle = std::max(attempt.longestSettle, frame);
            if (ended() || !hasLevelScene()) {
                return true;
            }
            const LevelScene& level = scene();
            if (!level.isInputLocked() && !level.getSequencer().isBusy()) {
                return true;
            }
            driver().stepFrames(1);
            ++attempt.frames;
        }
        return false;
    }

    Attempt play(int level, uint32_t seed, SimBot& bot) {
        Attempt attempt;
        const std::string file = dataDir() + "moves.jsonl";
        std::remove(file.c_str());
        logMovesTo(file);
        GameData.randomSource.seed(seed);
        GameData.currentLevel = level;
        GameData.tokens = 5;
        driver().runScene(LevelScene::scene());
        driver().stepFrames(1);
        attempt.stalled = !settle(attempt);
        // Level 1 takes no other swap until the player has made the one its tutorial shows.
        if (level == 1 && !attempt.stalled) {
            swap({4, 5}, {5, 5});
            attempt.stalled = !settle(attempt);
        }
        for (int swaps = 0; !attempt.stalled && !ended() && hasLevelScene(); ++swaps) {
            const auto next = bot.choose(scene().getGrid());
            if (!next || (soakOptions.maxSwaps > 0 && swaps == soakOptions.maxSwaps)) {
                break;
            }
            swap(next->a, next->b);
            attempt.stalled = !settle(attempt);
        }
        attempt.lines = loggedMoves();
        // The fixture's record of the log and of the effects played grows with every attempt and
        // would hide what the game's own memory does.
        forgetHistory();
        // The scene goes before the simulator resets the level's fields under it.
        driver().runScene(Scene::create());
        driver().stepFrames(1);
        return attempt;
    }
};

TEST_F(LevelSoak, EveryLevelPlaysAsTheSimulatorPlaysItAndSettles) {
    const std::vector<int> levels = everyLevel();
    long frames = 0;
    int longestSettle = 0;
    std::string longestWhere;
    long residentAfterFirstRound = 0;
    for (int n = 0; n < soakOptions.attempts; ++n) {
        const int level = levels[static_cast<size_t>(n) % levels.size()];
        const uint32_t seed = static_cast<uint32_t>(n / static_cast<int>(levels.size()) + 1);
        SimBot bot(SimOptions::Strategy::Greedy, seed);
        const Attempt attempt = play(level, seed, bot);
        frames += attempt.frames;
        if (attempt.longestSettle > longestSettle) {
            longestSettle = attempt.longestSettle;
            longestWhere = "level " + std::to_string(level) + " seed " + std::to_string(seed);
        }
        const std::vector<SimSwap> swaps = loggedSwaps(attempt.lines);
        const std::string where = "level " + std::to_string(level) + ", seed " + std::to_string(seed) +
                                  ", swaps \"" + describe(swaps) + "\"";
        ASSERT_FALSE(attempt.stalled) << where << ": not settled after " << kFramesToSettle << " frames";

        std::vector<std::string> expected = simulatorLines(level, seed, swaps);
        const bool timed = isTimed(readFile(levelPath(level)));
        // An attempt the soak stopped (or the simulator's game still under way) has no result line
        // in the scene's telling; a timed level's result is the scene's clock's.
        const bool sceneEnded = !attempt.lines.empty() && attempt.lines.back().rfind("{\"result\"", 0) == 0;
        if (!sceneEnded || timed) {
            expected.pop_back();
        }
        std::vector<std::string> logged = attempt.lines;
        if (sceneEnded && timed) {
            logged.pop_back();
            // Time that runs out stops the chain where it stands: that board is the scene's alone.
            if (logged.back().find("\"secondsLeft\":0,") != std::string::npos) {
                logged.pop_back();
                expected.pop_back();
            }
        }
        ASSERT_EQ(logged.size(), expected.size()) << where;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(timed ? withoutClock(logged[i]) : logged[i],
                      timed ? withoutClock(expected[i]) : expected[i])
                << where << ", line " << i + 1;
        }
        // One line a round, so that growth that levels off tells itself from growth that goes on.
        if ((n + 1) % static_cast<int>(levels.size()) == 0) {
            const long resident = residentKilobytes();
            std::printf("round %zu: resident memory %ld KiB\n", (n + 1) / levels.size(), resident);
            if (residentAfterFirstRound == 0) {
                residentAfterFirstRound = resident;
            }
        }
    }
    const long resident = residentKilobytes();
    std::printf(
        "%d level attempts, %ld frames, the longest settle %d frames (%s); resident memory %ld KiB "
        "after the first round of %zu, %ld KiB at the end (%+ld KiB)\n",
        soakOptions.attempts, frames, longestSettle, longestWhere.c_str(), residentAfterFirstRound,
        levels.size(), resident, residentAfterFirstRound ? resident - residentAfterFirstRound : 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--attempts") == 0) {
            soakOptions.attempts = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--swaps") == 0) {
            soakOptions.maxSwaps = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "level_soak: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
