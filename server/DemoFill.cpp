/*
 * Generates reproducible play data and stores it in batches. fillDemo keeps one DemoPlayers for
 * the whole run, so the random sequence and the attempt counters carry on from batch to batch.
 * Each playOnce appends one event and one matching statistics row, which keeps the two lists the
 * same length. A failed batch ends the run.
 */
#include "DemoFill.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ServerLog.h"

namespace {

constexpr int64_t kRowsPerTransaction = 5000;
constexpr int64_t kRowsPerDevice = 500;
constexpr int kLevels = 110;
constexpr int64_t kDays = 30;

/// One device's counters of one level, as the game keeps them in its save.
struct Counters {
    int64_t attempts = 0, wins = 0;
};

class DemoPlayers {
public:
    DemoPlayers(int64_t rows, int64_t now)
        : devices_(std::max<int64_t>(1, rows / kRowsPerDevice)), now_(now) {}

    /// One attempt of a level: its event and its statistics row, received at the same time.
    void playOnce(std::vector<std::pair<EventRow, int64_t>>& events,
                  std::vector<std::pair<LevelStatRow, int64_t>>& stats) {
        const std::string device = "demo-" + std::to_string(deviceOf_(random_));
        // Earlier levels are played more: most players stop somewhere along the map.
        const int level = 1 + static_cast<int>(std::min<double>(kLevels - 1, levelOf_(random_)));
        Counters& counters = counters_[device + "/" + std::to_string(level)];
        const bool won = std::bernoulli_distribution(0.45)(random_);
        ++counters.attempts;
        counters.wins += won ? 1 : 0;
        std::normal_distribution<double> scoreOf(2000.0 + 150.0 * level, 400.0 + 20.0 * level);
        // Level 10 has mean 3,500 and deviation 600. Dividing before the cast cuts a draw of 3,478
        // to 3,470, and negative draws become 0.
        const int64_t score = std::max<int64_t>(0, static_cast<int64_t>(scoreOf(random_) / 10) * 10);
        // At level 10 the step is 4,000: a win with 3,470 earns 1 star, 4,100 earns 2, and 8,000
        // or more earns 3. A lost attempt has 0.
        const int stars = won ? 1 + static_cast<int>(std::min<int64_t>(2, score / (2500 + 150 * level))) : 0;
        const int64_t received = now_ - receivedAgo_(random_);
        const std::string time = std::to_string(received - 5);
        const std::string number = std::to_string(level);
        // Between 30 and 179 seconds, derived from the receive time rather than drawn.
        const std::string seconds = std::to_string(30 + received % 150) + ".000000";
        events.push_back(
            {{device, "demo", time, won ? "level completed" : "level failed",
              won ? "{\"number\":\"" + number + "\",\"score\":\"" + std::to_string(score) +
                        "\",\"stars\":\"" + std::to_string(stars) + "\",\"time\":\"" + seconds + "\"}\n"
                  : "{\"number\":\"" + number + "\"}\n"},
             received});
        stats.push_back({{device, "demo", number, seconds, std::to_string(stars), std::to_string(score),
                          std::to_string(counters.attempts), std::to_string(counters.wins)},
                         received});
    }

private:
    // Declared before deviceOf_, whose initializer reads it: members are initialized in
    // declaration order.
    int64_t devices_;
    int64_t now_;
    // The fixed seed makes runs with equal arguments repeat the same draws.
    std::mt19937_64 random_{20261225};
    std::uniform_int_distribution<int64_t> deviceOf_{0, devices_ - 1};
    std::exponential_distribution<double> levelOf_{1.0 / 30.0};
    std::uniform_int_distribution<int64_t> receivedAgo_{0, kDays * 86400 - 1};
    std::unordered_map<std::string, Counters> counters_;
};

}  // namespace

bool fillDemo(GameStore& store, int64_t rows, int64_t now) {
    DemoPlayers players(rows, now);
    for (int64_t done = 0; done < rows;) {
        std::vector<std::pair<EventRow, int64_t>> events;
        std::vector<std::pair<LevelStatRow, int64_t>> stats;
        // 12,000 rows go in batches of 5,000, 5,000 and 2,000; with zero rows the outer loop
        // stores nothing and the result is true.
        for (; done < rows && static_cast<int64_t>(events.size()) < kRowsPerTransaction; ++done) {
            players.playOnce(events, stats);
        }
        if (!store.insertReceived(events, stats)) {
            return false;
        }
        // done grows by 5,000 per full batch, so the remainder is below 5,000 about once per
        // million rows: 1,000,000 is logged, 1,005,000 is not.
        if (done % 1'000'000 < kRowsPerTransaction || done == rows) {
            serverLog("demo rows: %lld events and as many statistics rows", static_cast<long long>(done));
        }
    }
    return true;
}
