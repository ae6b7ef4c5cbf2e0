// SQLite's write-ahead log is copied back into the database file while uploads go on, so the
// log file stays near the size that starts a checkpoint however much is stored.
#include <atomic>
#include <filesystem>
#include <thread>

#include "ServerFixture.h"
#include "online/ServerRequests.h"

namespace {

constexpr int kLogClients = 16;
constexpr int kLogEventsPerClient = 400;
// Large enough that the events fill many times the log's checkpoint size (1000 pages of 4 KiB).
const std::string kLogData(3000, 'x');

class SqliteLog : public ServerFixture {};

TEST_P(SqliteLog, StaysBoundedWhileEventsArrive) {
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < kLogClients; ++client) {
        clients.emplace_back([&, client] {
            for (int i = 0; i < kLogEventsPerClient; ++i) {
                answered += postData(server->url() + "insert-event.php",
                                     {{"data", kLogData + std::to_string(i)},
                                      {"device_id", "log-" + std::to_string(client)},
                                      {"time", "1700000000"},
                                      {"type", "level completed"},
                                      {"version", "1"}})
                                ? 1
                                : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    ASSERT_EQ(answered, kLogClients * kLogEventsPerClient);
    const auto logBytes = std::filesystem::file_size(dir.path() + "server.db-wal");
    const auto fileBytes = std::filesystem::file_size(dir.path() + "server.db");
    EXPECT_LT(logBytes, 4000u * (4096 + 24)) << "the database file holds " << fileBytes << " bytes";
    EXPECT_GT(fileBytes, static_cast<uintmax_t>(kLogClients * kLogEventsPerClient) * kLogData.size());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM event WHERE device_id LIKE 'log-%'"),
              std::vector<std::string>{std::to_string(answered.load())});
}

INSTANTIATE_TEST_SUITE_P(Storage, SqliteLog, ::testing::Values("sqlite"), backendName);

}  // namespace
