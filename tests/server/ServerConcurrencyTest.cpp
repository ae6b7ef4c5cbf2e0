// Two server processes on one database, with clients spread over them: no row is lost and the
// compare-and-set of the user data lets exactly one writer win.
#include <json/reader.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "ServerFixture.h"
#include "online/CCCrypto.h"
#include "online/ServerRequests.h"

namespace {

// Together these make 8 * 20 = 160 rows for each test that goes through refusedWhenAllPost(); the
// compare-and-set test uses kClients alone, one write per client and round.
constexpr int kClients = 8;
constexpr int kEventsPerClient = 20;

class TwoServers : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it is
        // checked again here; going on would start a second server beside a first one that is not
        // usable.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        second = startServer();
        ASSERT_TRUE(second->ok()) << second->failure();
    }

    const std::string& urlFor(int client) const { return client % 2 ? second->url() : server->url(); }

    /// Every client posts its rows to the script at once, alternating between the servers; the
    /// rows not accepted.
    int refusedWhenAllPost(const std::string& script,
                           const std::function<std::map<std::string, std::string>(int, int)>& fieldsOf) {
        std::atomic<int> refused{0};
        std::vector<std::thread> clients;
        for (int client = 0; client < kClients; ++client) {
            // The client number is captured by value because the loop changes it while the thread
            // runs; the rest is shared by reference and outlives the threads, which are joined
            // below.
            clients.emplace_back([&, client] {
                for (int i = 0; i < kEventsPerClient; ++i) {
                    // Adding i switches the server on every row: client 3 sends row 0 to the
                    // second server and row 1 to the first.
                    refused += postData(urlFor(client + i) + script, fieldsOf(client, i)) ? 0 : 1;
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        return refused;
    }

    std::unique_ptr<GameServerProcess> second;
};

TEST_P(TwoServers, EveryEventPostedAtOnceIsStoredOnce) {
    EXPECT_EQ(refusedWhenAllPost("insert-event.php",
                                 [](int client, int i) -> std::map<std::string, std::string> {
                                     // Only data tells the rows apart, as in "3-7" for row 7 of
                                     // client 3; the other fields are the same for all 160.
                                     return {{"data", std::to_string(client) + "-" + std::to_string(i)},
                                             {"device_id", "d"},
                                             {"time", "1700000000"},
                                             {"type", "level completed"},
                                             {"version", "1"}};
                                 }),
              0);
    const std::string stored = std::to_string(kClients * kEventsPerClient);
    // A lost row lowers both numbers and a row stored twice raises the first alone, so the answer
    // has to be "160|160".
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT data) FROM event"),
              std::vector<std::string>{stored + "|" + stored});
}

TEST_P(TwoServers, OneWriterWinsEachRoundOfTheCompareAndSet) {
    // The hash that every writer of a round claims to replace. It starts empty, before the first
    // write to "shared", and then follows the stored row; the threads read it by reference, so it
    // changes only after they are joined.
    std::string current;
    for (int round = 0; round < 4; ++round) {
        std::atomic<int> winners{0}, conflicts{0};
        std::vector<std::thread> clients;
        for (int client = 0; client < kClients; ++client) {
            clients.emplace_back([&, client] {
                const std::string data =
                    "{\"round\":" + std::to_string(round) + ",\"client\":" + std::to_string(client) + "}\n";
                const std::string hash = CCCrypto::MD5(data);
                const std::string time = now();
                // The key signs id, level, hash and time, in that order, with the same values the
                // form carries.
                const ServerAnswer answer = postForm(
                    urlFor(client) + "user-update.php",
                    {{"current_data_hash", current},
                     {"data", data},
                     {"data_hash", hash},
                     {"id", "shared"},
                     {"key", requestSignature({"shared", "3", hash, time}, GameServerProcess::kRequestKey)},
                     {"level", "3"},
                     {"time", time}});
                if (answer.accepted()) {
                    ++winners;
                } else if (answer.status == 409) {
                    // Any other answer is counted in neither total, so it makes one of the checks
                    // for 1 and 7 fail.
                    ++conflicts;
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        EXPECT_EQ(winners, 1) << "round " << round;
        EXPECT_EQ(conflicts, kClients - 1) << "round " << round;
        const std::vector<std::string> stored =
            rows("SELECT data_hash, data FROM player WHERE login = 'shared'");
        ASSERT_EQ(stored.size(), 1u);
        // A row reads as the hash's 32 hex digits, a '|' at index 32, and the data from index 33.
        current = stored[0].substr(0, 32);
        EXPECT_EQ(CCCrypto::MD5(stored[0].substr(33)), current) << "the stored data is the winner's whole";
    }
}

// Every statistics row adds to counters that others add to at the same time, through both
// servers (their levels and stars crossing): none is refused and the counters match the rows.
TEST_P(TwoServers, StatisticsPostedAtOnceAreAllCounted) {
    EXPECT_EQ(refusedWhenAllPost("insert-level-stat.php",
                                 [](int client, int i) -> std::map<std::string, std::string> {
                                     // Levels 0 to 4 and stars 0 to 3 repeat across clients, so
                                     // many rows hit the same counters: client 3 at i = 7 gives
                                     // level 0, 1 star and score 0. The rising attempts keep a
                                     // device's 20 rows distinct.
                                     return {{"attempts", std::to_string(i + 1)},
                                             {"device_id", "d" + std::to_string(client)},
                                             {"number", std::to_string((client + i) % 5)},
                                             {"score", std::to_string(100 * (i % 7))},
                                             {"stars", std::to_string((client * i) % 4)},
                                             {"time", "60.000000"},
                                             {"version", "1"},
                                             {"wins", "1"}};
                                 }),
              0);
    const std::string stored = std::to_string(kClients * kEventsPerClient);
    EXPECT_EQ(
        rows(
            "SELECT COUNT(*), (SELECT SUM(stat_rows) FROM level_total), (SELECT SUM(count) FROM level_star), "
            "(SELECT SUM(count) FROM level_score_bucket) FROM level_stat"),
        std::vector<std::string>{stored + "|" + stored + "|" + stored + "|" + stored});
}

INSTANTIATE_TEST_SUITE_P(Storage, TwoServers, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
