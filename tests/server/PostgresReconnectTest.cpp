// The server's pooled PostgreSQL connections after the database dropped them (as a restart of
// the database does): no request fails for it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GameServerProcess.h"
#include "online/ServerRequests.h"

namespace {

/// Posts `count` events at once, each from a thread of its own; how many were refused.
int postEventsAtOnce(const std::string& url, int count, int round) {
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int n = 0; n < count; ++n) {
        clients.emplace_back([&, n] {
            const std::map<std::string, std::string> fields = {
                {"data", std::to_string(round) + "-" + std::to_string(n)},
                {"device_id", "d"},
                {"time", "1700000000"},
                {"type", "level completed"},
                {"version", "1"}};
            if (!postData(url + "insert-event.php", fields)) {
                ++refused;
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    return refused;
}

TEST(PostgresReconnect, RequestsAfterTheDatabaseDroppedThePooledConnectionsAllSucceed) {
    TestPostgresDatabase database;
    if (!database.available()) {
        GTEST_SKIP() << TestPostgresDatabase::kSkipReason;
    }
    GameServerProcess server({"--db", database.address()});
    ASSERT_TRUE(server.ok()) << server.failure();
    // Requests at once leave connections in the pool: how many depends on how the writers
    // batched them (all eight may go in one commit on a slow machine).
    ASSERT_EQ(postEventsAtOnce(server.url(), 8, 0), 0);
    const std::string others =
        "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
    ASSERT_GE(std::stoi(database.query("SELECT COUNT(*) " + others).at(0)), 1);

    database.query("SELECT pg_terminate_backend(pid) " + others);
    EXPECT_EQ(postEventsAtOnce(server.url(), 8, 1), 0);
    for (int round = 2; round < 6; ++round) {
        EXPECT_EQ(postEventsAtOnce(server.url(), 1, round), 0) << round;
    }
    EXPECT_EQ(database.query("SELECT COUNT(*) FROM event"), std::vector<std::string>{"20"});
}

}  // namespace
