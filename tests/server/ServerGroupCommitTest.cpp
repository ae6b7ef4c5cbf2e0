// Writes that arrive together are committed together: each is answered only once it is stored,
// and a write the database refuses fails its own request, not the others committed with it.
#include <atomic>
#include <thread>

#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/ServerRequests.h"

namespace {

constexpr int kClients = 16;
constexpr int kWritesPerClient = 10;

class GroupCommitted : public ServerFixture {
protected:
    static std::map<std::string, std::string> event(int client, int i) {
        return {{"data", std::to_string(client) + "-" + std::to_string(i)},
                {"device_id", "group"},
                {"time", "1700000000"},
                {"type", "level completed"},
                {"version", "1"}};
    }
    static std::map<std::string, std::string> levelStat(int client) {
        return {{"attempts", "1"}, {"device_id", "group-" + std::to_string(client)},
                {"number", "3"},   {"score", "1000"},
                {"stars", "2"},    {"time", "60.000000"},
                {"version", "1"},  {"wins", "1"}};
    }
};

// The server is killed as a power cut would end it, right after the last answer: every event
// it had answered is in the file.
TEST_P(GroupCommitted, EveryAnsweredEventIsStoredWhenTheServerDiesRightAfter) {
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            for (int i = 0; i < kWritesPerClient; ++i) {
                answered += postData(server->url() + "insert-event.php", event(client, i)) ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    server->killNow();
    EXPECT_EQ(answered, kClients * kWritesPerClient);
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT data) FROM event WHERE device_id = 'group'"),
              std::vector<std::string>{std::to_string(answered.load())});
}

// Without its table every event fails with the storage code, while the statistics rows posted
// at the same time, which may share a commit with them, are stored and answered as such.
TEST_P(GroupCommitted, AFailedWriteFailsOnlyItsOwnRequest) {
    rows("DROP TABLE event");
    std::atomic<int> eventsRefused{0}, statsStored{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            for (int i = 0; i < kWritesPerClient; ++i) {
                const HttpResponse answer = HttpClient::perform(
                    HttpRequest::form(server->url() + "insert-event.php", event(client, i)));
                eventsRefused += answer.responseCode == 500 && answer.body == R"({"error":5})" ? 1 : 0;
                statsStored += postData(server->url() + "insert-level-stat.php", levelStat(client)) ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(eventsRefused, kClients * kWritesPerClient);
    EXPECT_EQ(statsStored, kClients * kWritesPerClient);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM level_stat"),
              std::vector<std::string>{std::to_string(kClients * kWritesPerClient)});
}

// Copies of one event sent at once land in one commit, even in one insert of many rows: one is
// stored and counted on the status page, and every copy is answered as stored.
TEST_P(GroupCommitted, CopiesOfAnEventSentAtOnceAreStoredAndCountedOnce) {
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&] {
            for (int i = 0; i < kWritesPerClient; ++i) {
                answered += postData(server->url() + "insert-event.php", event(0, i)) ? 1 : 0;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered, kClients * kWritesPerClient);
    const std::string events = std::to_string(kWritesPerClient);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM event"), std::vector<std::string>{events});
    EXPECT_EQ(rows("SELECT SUM(count) FROM event_day"), std::vector<std::string>{events});
}

INSTANTIATE_TEST_SUITE_P(Storage, GroupCommitted, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
