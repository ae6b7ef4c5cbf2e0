// vialora-server-load: replays many simulated players' uploads against running game servers
// and reports requests per second, latency percentiles and whether every accepted row was stored.
//
//   vialora-server-load --url http://127.0.0.1:8080/ [--url …] [--players 32] [--rounds 50]
//                       [--request-key K] [--db sqlite:PATH | postgresql://…]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SqlDatabase.h"
#include "engine/net/HttpClient.h"
#include "online/CCCrypto.h"
#include "online/RequestSignature.h"
#include "online/ServerRequests.h"
#include "online/UrlEncoding.h"

namespace {

struct LoadOptions {
    std::vector<std::string> urls;
    int players = 32;
    int rounds = 50;
    std::string requestKey = "Vk7q2Lx9";
    std::string database;
    /// Tells this run's players from earlier runs' on the same database.
    std::string runId = std::to_string(std::time(nullptr)) + "-" + std::to_string(std::rand());
};

const char* const kUsage =
    "Usage: vialora-server-load --url URL [--url URL…] [--players N] [--rounds N] [--request-key K]\n"
    "                           [--db sqlite:PATH | postgresql://…]\n"
    "Each player sends, per round, one event, one statistics row and one sync (a signed hash query\n"
    "and a compare-and-set upload), spread over the given servers. With --db the stored rows are\n"
    "counted before and after.\n";

bool parse(int argc, char** argv, LoadOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (name == "--url") {
            options.urls.push_back(value);
        } else if (name == "--players") {
            options.players = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--rounds") {
            options.rounds = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--request-key") {
            options.requestKey = value;
        } else if (name == "--db") {
            options.database = value;
        } else {
            return false;
        }
    }
    return !options.urls.empty();
}

/// The stored events and statistics rows, or -1 when they cannot be counted.
long storedRows(const std::string& address) {
    if (address.empty()) {
        return -1;
    }
    std::string error;
    const auto database = openSqlDatabase(address, error);
    long count = -1;
    const SqlStatement countRows = {
        "count_rows", "SELECT (SELECT COUNT(*) FROM event) + (SELECT COUNT(*) FROM level_stat)"};
    if (database) {
        database->transact(
            [&](SqlSession& session) { count = std::stol(session.run(countRows, {}).rows.at(0).at(0)); });
    }
    return count;
}

class Player {
public:
    Player(int number, const LoadOptions& options) : number_(number), options_(options) {}

    /// One round: an event, a statistics row, then a sync of the player's document.
    void playRound(int round, std::vector<double>& latencies, std::atomic<long>& rowsAccepted,
                   std::atomic<long>& failures) {
        const std::string& url = options_.urls[static_cast<size_t>(number_ + round) % options_.urls.size()];
        const std::string device = "load-" + options_.runId + "-" + std::to_string(number_);
        const std::string level = std::to_string(round % 110 + 1);
        const std::string time = std::to_string(std::time(nullptr));
        timed(latencies, failures, rowsAccepted, true, [&] {
            return HttpRequest::form(url + "insert-event.php", {{"data", "{\"number\":\"" + level + "\"}\n"},
                                                                {"device_id", device},
                                                                {"time", time},
                                                                {"type", "level completed"},
                                                                {"version", "load"}});
        });
        timed(latencies, failures, rowsAccepted, true, [&] {
            return HttpRequest::form(url + "insert-level-stat.php", {{"attempts", "1"},
                                                                     {"device_id", device},
                                                                     {"number", level},
                                                                     {"score", "1000"},
                                                                     {"stars", "2"},
                                                                     {"time", "60.000000"},
                                                                     {"version", "load"},
                                                                     {"wins", "1"}});
        });
        const std::string key = requestSignature({device, time}, options_.requestKey);
        timed(latencies, failures, rowsAccepted, false, [&] {
            return HttpRequest::get(url + "user-data-hash.php?" +
                                    queryString({{"id", device}, {"time", time}, {"key", key}}));
        });
        const std::string data =
            "{\"levels\":{\"" + level + "\":{\"score\":1000,\"stars\":2,\"time\":60.0}}}\n";
        const std::string hash = CCCrypto::MD5(data);
        timed(latencies, failures, rowsAccepted, false, [&] {
            return HttpRequest::form(
                url + "user-update.php",
                {{"current_data_hash", storedHash_},
                 {"data", data},
                 {"data_hash", hash},
                 {"id", device},
                 {"key", requestSignature({device, level, hash, time}, options_.requestKey)},
                 {"level", level},
                 {"time", time}});
        });
        storedHash_ = hash;
    }

private:
    template <typename MakeRequest>
    void timed(std::vector<double>& latencies, std::atomic<long>& failures, std::atomic<long>& rowsAccepted,
               bool storesARow, MakeRequest makeRequest) {
        const HttpRequest request = makeRequest();
        const auto start = std::chrono::steady_clock::now();
        const HttpResponse response = HttpClient::perform(request);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const ServerAnswer answer{response.succeeded, response.responseCode, response.body};
        if (!answer.accepted()) {
            // The first few refusals are shown, to tell a conflict from a dead connection.
            if (++failures <= 5) {
                std::fprintf(stderr, "refused: %s: %ld %s %s\n", request.url.c_str(), response.responseCode,
                             response.body.c_str(), response.error.c_str());
            }
        } else if (storesARow) {
            ++rowsAccepted;
        }
    }

    int number_;
    const LoadOptions& options_;
    std::string storedHash_;
};

double percentile(std::vector<double>& sorted, double share) {
    return sorted.empty() ? 0.0
                          : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    std::srand(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    LoadOptions options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const long rowsBefore = storedRows(options.database);
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<long> rowsAccepted{0}, failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> players;
    for (int number = 0; number < options.players; ++number) {
        players.emplace_back([&, number] {
            Player player(number, options);
            std::vector<double> own;
            for (int round = 0; round < options.rounds; ++round) {
                player.playRound(round, own, rowsAccepted, failures);
            }
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), own.begin(), own.end());
        });
    }
    for (std::thread& player : players) {
        player.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    std::printf("%zu requests from %d players over %zu server(s) in %.2f s: %.0f requests/s\n",
                latencies.size(), options.players, options.urls.size(), seconds,
                static_cast<double>(latencies.size()) / seconds);
    std::printf("latency p50 %.2f ms, p99 %.2f ms; %ld refused or failed\n", percentile(latencies, 0.50),
                percentile(latencies, 0.99), failures.load());
    const long rowsAfter = storedRows(options.database);
    if (rowsBefore >= 0 && rowsAfter >= 0) {
        std::printf("rows accepted %ld, rows stored %ld, lost %ld\n", rowsAccepted.load(),
                    rowsAfter - rowsBefore, rowsAccepted.load() - (rowsAfter - rowsBefore));
        return rowsAccepted.load() == rowsAfter - rowsBefore && failures == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
