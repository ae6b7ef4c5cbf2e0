// The event upload against a real game server and against servers that answer badly.
#include "online/EventSender.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "FakeHostActivity.h"
#include "GameServerProcess.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "SqlRows.h"
#include "TempDir.h"
#include "online/GameMessages.h"
#include "online/ServerRequests.h"
#include "platform/Clock.h"
#include "state/SQLiteDatabase.h"

namespace {

using namespace std::chrono_literals;

/// Waits up to 10 s for the condition.
bool eventually(const std::function<bool()>& condition) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The game's save and the server's database lie in separate folders, so either side can be
// restarted while the other keeps its data. Tests create their EventSender as a local variable,
// which ends it before the queue, the clock and the paused flag it works with are destroyed.
class EventUpload : public ::testing::Test {
protected:
    EventUpload() { openGameDatabase(); }

    /// Opens the game's save as a launch does (again after a restart).
    void openGameDatabase() {
        // This replaces the object that *queue names, so a sender using the old one has to be gone
        // first; the inner block around the offline sender sees to that.
        queue = std::make_unique<SQLiteDatabase>();
        queue->setClock(&clock);
        queue->Init();
    }

    void startServer() {
        // The database path is the same on each start, so a server started after a kill finds what
        // the earlier one stored.
        server = std::make_unique<GameServerProcess>(
            std::vector<std::string>{"--db", "sqlite:" + serverDir.path() + "server.db"});
        ASSERT_TRUE(server->ok()) << server->failure();
    }

    EventSender::Options options(const std::string& url) {
        // The pause is passed as a question, not a value, so a running sender notices when a test
        // changes it. The last value is the wait between passes, kept short for the tests.
        return {url, "device-1", "1.2.3", [this] { return paused.load(); }, 10ms};
    }

    /// The events the server stored, as "time|type|data|device|version", oldest first.
    std::vector<std::string> storedEvents() const {
        // Sorting by the server's own id gives the order of arrival. Sorting by time could not
        // tell apart two events of the same second.
        return sqlRows(
            serverDir.path() + "server.db",
            "SELECT time || '|' || type || '|' || data || '|' || device_id || '|' || version FROM event "
            "ORDER BY id");
    }

    bool queueIsEmpty() {
        std::string time, type, data;
        int64_t id = 0;
        // Only the return value counts here. Looking at the oldest event does not remove it, so
        // this can be asked repeatedly between sends.
        return !queue->GetEvent(time, type, data, id);
    }

    TempDir gameDir;
    TempDir serverDir;
    FakeHostActivity host{gameDir.path()};
    // Events take their time from this clock, which moves only when a test advances it, so the
    // stored times can be written out exactly.
    ManualClock clock{1'700'000'000};
    std::unique_ptr<SQLiteDatabase> queue;
    std::unique_ptr<GameServerProcess> server;
    // Atomic because the test sets it while the sender's own thread reads it.
    std::atomic<bool> paused{false};
    LogCapture log;
};

TEST_F(EventUpload, ABacklogQueuedOfflineSurvivesARestartAndArrivesInOrder) {
    queue->AddEvent("level completed", "{\"number\":\"1\"}\n");
    clock.advance(2);
    queue->AddEvent("level failed", "{\"number\":\"2\"}\n");
    // Two events of one type in the same second stay two events.
    queue->AddEvent("level failed", "{\"number\":\"3\"}\n");
    {
        // Nothing listens on a closed port, so the upload fails in the transfer itself and not
        // through a server's answer.
        EventSender offline(
            *queue, options("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/"));
        offline.start();
        // Waiting for the logged failure proves that an upload was really tried before the sender
        // ends with its block.
        ASSERT_TRUE(eventually([&] { return log.containsPrefix("curl_easy_perform() failed"); }));
    }
    EXPECT_TRUE(log.containsPrefix("failed!!!"));

    openGameDatabase();
    startServer();
    EventSender online(*queue, options(server->url()));
    online.start();
    ASSERT_TRUE(eventually([&] { return storedEvents().size() == 3; }));
    EXPECT_EQ(storedEvents(), (std::vector<std::string>{
                                  "1700000000|level completed|{\"number\":\"1\"}\n|device-1|1.2.3",
                                  "1700000002|level failed|{\"number\":\"2\"}\n|device-1|1.2.3",
                                  "1700000002|level failed|{\"number\":\"3\"}\n|device-1|1.2.3",
                              }));
    // The server stores an event before the sender hears of it and clears it from the queue, so
    // the queue may empty a moment after the third row appears.
    EXPECT_TRUE(eventually([&] { return queueIsEmpty(); }));
    EXPECT_TRUE(log.contains("success!!!"));
}

// The server is killed over and over during a burst of uploads and started again: every event
// reaches its store exactly once (a retry of one it stored before it died is known again), and
// the queue keeps each until then.
TEST_F(EventUpload, EveryEventArrivesOnceThoughTheServerIsKilledDuringTheBurst) {
    constexpr int kEvents = 150;
    std::vector<std::string> expected;
    for (int n = 0; n < kEvents; ++n) {
        const std::string data = "{\"number\":\"" + std::to_string(n) + "\"}\n";
        queue->AddEvent(n % 2 ? "level failed" : "level completed", data);
        // The clock moves one second per event, so each row is distinct: n = 3 gives 1700000003,
        // "level failed" and number 3.
        expected.push_back(std::to_string(1'700'000'000 + n) + "|" +
                           (n % 2 ? "level failed" : "level completed") + "|" + data + "|device-1|1.2.3");
        clock.advance(1);
    }
    // The fixed seed repeats the same waits on each run, though where a kill lands among the
    // uploads still varies.
    std::mt19937 random(7);
    for (int kill = 0; kill < 6 && !queueIsEmpty(); ++kill) {
        startServer();
        // The sender is made anew each round because it takes the address of the server just
        // started. With 1 ms between passes the uploads follow closely, which makes a kill in the
        // middle of one likely.
        EventSender sender(*queue, {server->url(), "device-1", "1.2.3", [] { return false; }, 1ms});
        sender.start();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 120)(random)));
        // The sender is still running at this point and ends only with the loop's pass, so it also
        // lives through a server that has vanished.
        server->killNow();
    }
    startServer();
    EventSender sender(*queue, {server->url(), "device-1", "1.2.3", [] { return false; }, 1ms});
    sender.start();
    ASSERT_TRUE(eventually([&] { return queueIsEmpty(); }));
    // Comparing the whole list catches a lost event, a doubled one and a changed order alike.
    EXPECT_EQ(storedEvents(), expected);
}

TEST_F(EventUpload, AnEventStaysQueuedUntilTheServerReallyTookIt) {
    // The refusals here, 404, 408 and 429 included, count as passing troubles. A 200 is not enough
    // either: the body must be JSON and nothing more, with error 0, so a hotel's sign-in page or
    // text after the object leaves the event queued.
    const std::vector<LocalHttpServer::Reply> replies = {
        {500, R"({"error":5})"},
        {503, "busy"},
        {404, "not found"},
        {408, "timeout"},
        {429, "slow down"},
        {200, "<html>Sign in to the hotel network</html>"},
        {200, R"({"error":0} <html>)"},
        {200, R"({"error":1})"},
        {200, R"({"error":0})"},
    };
    std::mutex mutex;
    size_t served = 0;
    LocalHttpServer flaky([&](const LocalHttpServer::Request&) {
        std::lock_guard<std::mutex> lock(mutex);
        // The first request gets reply 0, the ninth gets the accepting one, and min() repeats that
        // last reply for later requests instead of running past the end.
        return replies[std::min(served++, replies.size() - 1)];
    });
    queue->AddEvent("level failed", "{\"number\":\"12\"}\n");
    EventSender sender(*queue, options(flaky.url("/")));
    // The sender is never started, so no thread competes for the replies and each direct call uses
    // up the next one. The bound stops before the last reply, which is the success checked below.
    for (size_t i = 0; i + 1 < replies.size(); ++i) {
        EXPECT_FALSE(sender.sendOldestEvent()) << replies[i].body;
        EXPECT_FALSE(queueIsEmpty()) << replies[i].body;
    }
    EXPECT_TRUE(sender.sendOldestEvent());
    EXPECT_TRUE(queueIsEmpty());
}

// An event the server will never take must not hold back the ones queued after it, launch after
// launch.
TEST_F(EventUpload, AnEventRefusedForGoodIsDroppedAndTheNextGoesOut) {
    std::mutex mutex;
    std::vector<std::string> received;
    LocalHttpServer strict([&](const LocalHttpServer::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(request.body);
        // A 413 is final for this event, since sending the same body again cannot make it smaller.
        return request.body.find("too large") != std::string::npos
                   ? LocalHttpServer::Reply{413, R"({"error":1})"}
                   : LocalHttpServer::Reply{200, R"({"error":0})"};
    });
    queue->AddEvent("level failed", "too large");
    queue->AddEvent("level failed", "{\"number\":\"5\"}\n");
    EventSender sender(*queue, options(strict.url("/")));
    // False means the server did not take the event, not that it is still queued: this one has
    // been dropped, and the next call sends its successor.
    EXPECT_FALSE(sender.sendOldestEvent());
    EXPECT_TRUE(log.containsPrefix("The server refused the event for good (HTTP 413)"));
    EXPECT_TRUE(sender.sendOldestEvent());
    EXPECT_TRUE(queueIsEmpty());
    std::lock_guard<std::mutex> lock(mutex);
    // Exactly two requests show that the refused event was not sent a second time.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[1].find("{\"number\":\"5\"}"), std::string::npos);
}

TEST_F(EventUpload, NothingIsSentWhileTheGameIsPaused) {
    std::atomic<int> requests{0};
    LocalHttpServer counting([&](const LocalHttpServer::Request&) {
        ++requests;
        return LocalHttpServer::Reply{200, R"({"error":0})"};
    });
    queue->AddEvent("level failed", "{\"number\":\"4\"}\n");
    // Set before start(), so that even the first pass finds the game paused.
    paused = true;
    EventSender sender(*queue, options(counting.url("/")));
    sender.start();
    std::this_thread::sleep_for(100ms);  // about ten passes
    EXPECT_EQ(requests, 0);
    // The sender is not started again; its next pass asks and finds the pause over.
    paused = false;
    EXPECT_TRUE(eventually([&] { return queueIsEmpty(); }));
    // A single request in all: the event left the queue once accepted and was not sent twice.
    EXPECT_EQ(requests, 1);
}

TEST_F(EventUpload, ALevelsStatisticsRowArrivesWithItsFields) {
    startServer();
    // The values are in the order number, time, stars, score, attempts, wins, the same as the
    // columns selected below.
    const LevelStatistics row{12, 95.5, 3, 4200, 5, 2};
    // postData returns only once it knows the outcome, so the row can be read straight away
    // without polling.
    EXPECT_TRUE(
        postData(server->url() + "insert-level-stat.php", levelStatisticsFields(row, "device-1", "1.2.3")));

    sqlite3* db = nullptr;
    sqlite3_open((serverDir.path() + "server.db").c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT device_id, version, number, time, stars, score, attempts, wins FROM level_stat", -1,
        &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    std::string stored;
    for (int column = 0; column < 8; ++column) {
        stored += std::string(column ? "|" : "") +
                  reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    }
    // The statement must be finalized before the close, because sqlite3_close refuses while one is
    // still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(stored, "device-1|1.2.3|12|95.5|3|4200|5|2");
    // The time travels as text with six decimals, while the server's store gives it back as 95.5.
    EXPECT_EQ(levelStatisticsFields(row, "d", "v").at("time"), "95.500000");
}

}  // namespace
