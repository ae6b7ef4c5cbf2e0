// vialora-server-load: replays many simulated players' uploads against running game servers
// and reports requests per second, latency percentiles, errors and whether every accepted row
// was stored.
//
//   vialora-server-load --url http://127.0.0.1:8080/ [--url …] [--players 32] [--rounds 50]
//                       [--connections N] [--keepalive] [--seconds 60]
//                       [--request-key K] [--db sqlite:PATH | postgresql://…]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SqlDatabase.h"
#include "online/CCCrypto.h"
#include "online/RequestSignature.h"
#include "online/ServerRequests.h"
#include "online/UrlEncoding.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Refusals shown so far, over all connections.
std::atomic<int> shownRefusals{0};

// Filled by parse() before the threads start and only read afterwards, so the connections share
// one object by reference without a lock.
struct LoadOptions {
    std::vector<std::string> urls;
    int players = 32;
    int rounds = 50;
    int connections = 0;  ///< 0: one per player.
    bool keepAlive = false;
    int seconds = 60;
    std::string requestKey = "Vk7q2Lx9";
    std::string database;
    /// Tells this run's players from earlier runs' on the same database.
    std::string runId = std::to_string(std::time(nullptr)) + "-" + std::to_string(std::rand());
};

const char* const kUsage =
    "Usage: vialora-server-load --url URL [--url URL…] [--players N] [--rounds N] [--connections N]\n"
    "                           [--keepalive] [--seconds S] [--request-key K]\n"
    "                           [--db sqlite:PATH | postgresql://…]\n"
    "Each player sends, per round, one event, one statistics row and one sync (a signed hash query\n"
    "and a compare-and-set upload), spread over the given servers. The players are shared among\n"
    "N connections sending at once (default: one per player, at most 1024); each opens a new\n"
    "connection per request, or keeps one open with --keepalive. The run stops after its rounds\n"
    "or S seconds (default 60), whichever comes first. With --db the stored rows are counted\n"
    "before and after.\n";

// Reads names with their values; --keepalive is the one name that takes none. False means wrong
// usage: an unknown name, a last name without its value, or no --url at all. The options may then
// be partly filled.
bool parse(int argc, char** argv, LoadOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--keepalive") {
            options.keepAlive = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        // Takes the value along, so the loop's own step lands on the next name: in "--players 8
        // --rounds 5", i is 1 and then 3 at the names.
        const std::string value = argv[++i];
        if (name == "--url") {
            options.urls.push_back(value);
        } else if (name == "--players") {
            // atoi() gives 0 for text that is no number, and the clamp raises it to 1, so
            // "--players abc" runs one player. The numbers below behave the same way.
            options.players = std::clamp(std::atoi(value.c_str()), 1, 1'000'000);
        } else if (name == "--rounds") {
            options.rounds = std::clamp(std::atoi(value.c_str()), 1, 1'000'000);
        } else if (name == "--connections") {
            // The lower bound of 1 keeps 0 free to mean that the option was not given.
            options.connections = std::clamp(std::atoi(value.c_str()), 1, 1024);
        } else if (name == "--seconds") {
            options.seconds = std::clamp(std::atoi(value.c_str()), 1, 3600);
        } else if (name == "--request-key") {
            options.requestKey = value;
        } else if (name == "--db") {
            options.database = value;
        } else {
            return false;
        }
    }
    // Decided after the loop, when the final player count is known: 32 players get 32 connections,
    // 5000 get 1024.
    if (options.connections == 0) {
        options.connections = std::min(options.players, 1024);
    }
    return !options.urls.empty();
}

/// The stored events and statistics rows, or -1 when they cannot be counted.
long storedRows(const std::string& address) {
    // Without --db there is no address, and the -1 makes main() leave out the comparison of rows.
    if (address.empty()) {
        return -1;
    }
    std::string error;
    const auto database = openSqlDatabase(address, error);
    long count = -1;
    // One sum over both tables is enough, because rowsAccepted also counts the two inserts of a
    // round together.
    const SqlStatement countRows = {
        "count_rows", "SELECT (SELECT COUNT(*) FROM event) + (SELECT COUNT(*) FROM level_stat)"};
    // When the database cannot be opened, count keeps its -1.
    if (database) {
        database->read(
            [&](SqlSession& session) { count = std::stol(session.run(countRows, {}).rows.at(0).at(0)); });
    }
    return count;
}

/// What one connection measured.
struct Tally {
    // Milliseconds per request, with refused and failed requests included.
    std::vector<double> latencies;
    // Accepted requests that were sent with storesARow set; the hash query and the sync upload are
    // not among them.
    long rowsAccepted = 0;
    // Requests that were not accepted, whether the server refused them or no response came.
    long failures = 0;
};

/// One server's address split for the HTTP client: "http://host:port" and the path before the
/// script names ("/" or longer).
struct ServerAddress {
    explicit ServerAddress(const std::string& url) {
        const size_t hostStart = url.find("://");
        const size_t pathStart = url.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
        // With no slash after the host, pathStart is npos and substr() takes the whole url.
        origin = url.substr(0, pathStart);
        path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
        if (path.back() != '/') {
            path += '/';
        }
    }
    std::string origin, path;
};

/// A connection to each server, sending one player's request at a time.
class Connection {
public:
    // Makes one client per url. Only a reference to the options is kept, so they must outlive the
    // connection.
    explicit Connection(const LoadOptions& options) : options_(options) {
        for (const std::string& url : options.urls) {
            addresses_.emplace_back(url);
            auto client = std::make_unique<httplib::Client>(addresses_.back().origin);
            client->set_keep_alive(options.keepAlive);
            // Small requests go out at once; otherwise Nagle's algorithm could hold them back and
            // add to the measured latency.
            client->set_tcp_nodelay(true);
            // In seconds, like the read timeout: a silent server ends in a counted failure instead
            // of blocking the thread for good.
            client->set_connection_timeout(15);
            client->set_read_timeout(15);
            clients_.push_back(std::move(client));
        }
    }

    /// One round of a player: an event, a statistics row, then a sync of the player's document
    /// (storedHash is the hash the player last uploaded).
    void playRound(int player, int round, std::string& storedHash, Tally& tally) {
        // Moves the player to the next server each round: with two servers, player 3 uses server 1
        // in round 0 and server 0 in round 1. A sync therefore follows an upload made through a
        // different server.
        const size_t server = static_cast<size_t>(player + round) % clients_.size();
        const std::string device = "load-" + options_.runId + "-" + std::to_string(player);
        // Runs through levels 1 to 110 and starts over: round 109 gives 110, round 110 gives 1.
        const std::string level = std::to_string(round % 110 + 1);
        // Taken once per round, so the time that is signed and the time that is sent agree in both
        // sync requests.
        const std::string time = std::to_string(std::time(nullptr));
        post(server, "insert-event.php",
             {{"data", "{\"number\":\"" + level + "\"}\n"},
              {"device_id", device},
              {"time", time},
              {"type", "level completed"},
              {"version", "load"}},
             true, tally);
        post(server, "insert-level-stat.php",
             {{"attempts", "1"},
              {"device_id", device},
              {"number", level},
              {"score", "1000"},
              {"stars", "2"},
              {"time", "60.000000"},
              {"version", "load"},
              {"wins", "1"}},
             true, tally);
        const std::string key = requestSignature({device, time}, options_.requestKey);
        // Only acceptance and latency are recorded here; the upload below takes its old hash from
        // storedHash, not from this answer.
        timed(server, "user-data-hash.php", false, tally,
              [&](httplib::Client& client, const std::string& path) {
                  return client.Get(path + "?" + queryString({{"id", device}, {"time", time}, {"key", key}}));
              });
        // Holds this round's level alone, so the hash differs from one round to the next and
        // returns after 110 rounds.
        const std::string data =
            "{\"levels\":{\"" + level + "\":{\"score\":1000,\"stars\":2,\"time\":60.0}}}\n";
        const std::string hash = CCCrypto::MD5(data);
        // The compare-and-set step: current_data_hash names the document to be replaced, data_hash
        // the new one. The signed device, level, hash and time must be the same values as in the
        // fields.
        post(server, "user-update.php",
             {{"current_data_hash", storedHash},
              {"data", data},
              {"data_hash", hash},
              {"id", device},
              {"key", requestSignature({device, level, hash, time}, options_.requestKey)},
              {"level", level},
              {"time", time}},
             false, tally);
        storedHash = hash;
    }

private:
    void post(size_t server, const char* script,
              const std::vector<std::pair<std::string, std::string>>& fields, bool storesARow, Tally& tally) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : fields) {
            // The empty strings are the file name and content type, which makes each item a plain
            // form field.
            items.push_back({name, value, "", ""});
        }
        // The lambda may hold items by reference, because timed() calls it before returning.
        timed(server, script, storesARow, tally,
              [&](httplib::Client& client, const std::string& path) { return client.Post(path, items); });
    }

    // Every request passes through here. The clock stops as soon as send returns, so judging and
    // printing the answer do not count as latency.
    template <typename Send>
    void timed(size_t server, const char* script, bool storesARow, Tally& tally, Send send) {
        const std::string path = addresses_[server].path + script;
        const auto start = Clock::now();
        const httplib::Result result = send(*clients_[server], path);
        tally.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // A request without a response becomes an answer with status 0, so both cases are judged
        // by accepted().
        const ServerAnswer answer =
            result ? ServerAnswer{true, result->status, result->body} : ServerAnswer{false, 0, ""};
        if (!answer.accepted()) {
            // The first few refusals are shown, to tell a conflict from a dead connection.
            ++tally.failures;
            // The counter is shared by all threads; the atomic increment gives each refusal its
            // own number, so the run prints five lines at most.
            if (++shownRefusals <= 5) {
                std::fprintf(stderr, "refused: %s%s: %ld %s %s\n", addresses_[server].origin.c_str(),
                             path.c_str(), answer.status, answer.body.c_str(),
                             result ? "" : httplib::to_string(result.error()).c_str());
            }
        } else if (storesARow) {
            ++tally.rowsAccepted;
        }
    }

    const LoadOptions& options_;
    std::vector<ServerAddress> addresses_;
    // In the same order as addresses_, so one server index fits both.
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

double percentile(const std::vector<double>& sorted, double share) {
    return sorted.empty() ? 0.0
                          : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
}

/// Connection c plays the players c, c + N, c + 2N, … round by round, until the rounds are done
/// or the deadline passed.
Tally runConnection(int connectionNumber, const LoadOptions& options, Clock::time_point deadline) {
    Connection connection(options);
    std::vector<int> players;
    // With 10 players on 4 connections, connection 1 plays 1, 5 and 9. A connection whose number
    // is not below the player count gets no players and sends nothing.
    for (int player = connectionNumber; player < options.players; player += options.connections) {
        players.push_back(player);
    }
    // One hash per entry of players, kept across the rounds because each sync names the upload
    // before it.
    std::vector<std::string> storedHashes(players.size());
    // Belongs to this thread alone, so counting needs no lock.
    Tally tally;
    // The deadline is checked between rounds only: a round once begun is finished for all players
    // of the connection, so the run may last longer than S seconds.
    for (int round = 0; round < options.rounds && Clock::now() < deadline; ++round) {
        for (size_t i = 0; i < players.size(); ++i) {
            connection.playRound(players[i], round, storedHashes[i], tally);
        }
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the options are built, because runId takes its second part from rand().
    // Runs started within the same second are then unlikely to share device ids.
    std::srand(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    LoadOptions options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Counted before the first thread starts and again after the last has ended. Rows that others
    // write meanwhile fall into the difference too.
    const long rowsBefore = storedRows(options.database);
    std::mutex mutex;
    Tally total;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(options.seconds);
    std::vector<std::thread> connections;
    for (int number = 0; number < options.connections; ++number) {
        // The number is copied because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        connections.emplace_back([&, number] {
            const Tally own = runConnection(number, options, deadline);
            // Taken once per thread, after its last request, so waiting for it does not disturb
            // that thread's measurements.
            std::lock_guard<std::mutex> lock(mutex);
            total.latencies.insert(total.latencies.end(), own.latencies.begin(), own.latencies.end());
            total.rowsAccepted += own.rowsAccepted;
            total.failures += own.failures;
        });
    }
    // After the joins, total is no longer shared and can be sorted and read without the lock.
    for (std::thread& connection : connections) {
        connection.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(total.latencies.begin(), total.latencies.end());
    std::printf(
        "%zu requests from %d players on %d %s connections over %zu server(s) in %.2f s: %.0f requests/s\n",
        total.latencies.size(), options.players, options.connections, options.keepAlive ? "kept" : "new",
        options.urls.size(), seconds, static_cast<double>(total.latencies.size()) / seconds);
    std::printf("latency p50 %.2f ms, p99 %.2f ms; %ld refused or failed\n",
                percentile(total.latencies, 0.50), percentile(total.latencies, 0.99), total.failures);
    const long rowsAfter = storedRows(options.database);
    // Example: 32 players over 50 rounds have 3200 rows accepted; if the tables grew by 3198, 2
    // are lost. A negative figure means that more rows appeared than were accepted.
    if (rowsBefore >= 0 && rowsAfter >= 0) {
        std::printf("rows accepted %ld, rows stored %ld, lost %ld\n", total.rowsAccepted,
                    rowsAfter - rowsBefore, total.rowsAccepted - (rowsAfter - rowsBefore));
        return total.rowsAccepted == rowsAfter - rowsBefore && total.failures == 0 ? 0 : 1;
    }
    // Without both counts, the exit status rests on the failures alone.
    return total.failures == 0 ? 0 : 1;
}
