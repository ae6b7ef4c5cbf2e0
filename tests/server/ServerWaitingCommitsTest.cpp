// Requests waiting for their commit hold no worker: with fewer workers than connections every
// upload still waits for the same commit, other requests are answered meanwhile, each
// connection gets its answers in order, and stopping answers every upload that was waiting.
#include <sqlite3.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "KeptAliveConnection.h"
#include "LoopbackConnection.h"
#include "ServerFixture.h"

namespace {

constexpr int kConnections = 16;
const std::string kUploaded = "HTTP/1.1 200 OK\n{\"error\":0}";
// Answered without the database, so while the writer waits.
const std::string kMetrics = "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n";

/// Another writer holding SQLite's write lock, as a long commit would: the server's writer
/// waits for it (within its busy timeout) and every upload meanwhile waits for its commit.
class HeldWriteLock {
public:
    explicit HeldWriteLock(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldWriteLock() {
        release();
        sqlite3_close(db_);
    }
    bool held() const { return held_; }
    void release() {
        if (held_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            held_ = false;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

class WaitingCommits : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            server->stop();
            server = startServer({"--workers", "1", "--max-connections-per-address", "0"});
            ASSERT_TRUE(server->ok()) << server->failure();
        }
    }

    std::vector<std::unique_ptr<KeptAliveConnection>> connect() const {
        std::vector<std::unique_ptr<KeptAliveConnection>> connections;
        for (int i = 0; i < kConnections; ++i) {
            connections.push_back(std::make_unique<KeptAliveConnection>(portOf(server->url())));
        }
        return connections;
    }

    std::string serverDatabase() const { return dir.path() + "server.db"; }
};

using WaitingCommitsOnSqlite = WaitingCommits;

// Each connection sends an upload, a request for a missing page and another upload at once,
// while the writer cannot commit: the one worker goes on to the other connections, answers a
// request for the metrics on its own connection, and once the commit goes through every connection gets
// its three answers in the order it sent them.
TEST_P(WaitingCommitsOnSqlite, UploadsOnMoreConnectionsThanWorkersWaitTogetherAndAnswerInOrder) {
    HeldWriteLock lock(serverDatabase());
    ASSERT_TRUE(lock.held());
    auto connections = connect();
    for (int i = 0; i < kConnections; ++i) {
        const std::string device = "waiting-" + std::to_string(i);
        ASSERT_TRUE(connections[i]->send(KeptAliveConnection::eventUpload(device, "a") +
                                         "GET /no-such-page HTTP/1.1\r\nHost: x\r\n\r\n" +
                                         KeptAliveConnection::eventUpload(device, "b")));
    }
    KeptAliveConnection other(portOf(server->url()));
    EXPECT_EQ(other.exchange(kMetrics).substr(0, 15), "HTTP/1.1 200 OK");
    lock.release();
    for (int i = 0; i < kConnections; ++i) {
        SCOPED_TRACE("connection " + std::to_string(i));
        EXPECT_EQ(connections[i]->answer(), kUploaded);
        EXPECT_EQ(connections[i]->answer().substr(0, 12), "HTTP/1.1 404");
        EXPECT_EQ(connections[i]->answer(), kUploaded);
    }
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT device_id || data) FROM event WHERE device_id LIKE 'waiting-%'"),
              std::vector<std::string>{std::to_string(2 * kConnections)});
}

// SIGTERM while every upload waits for its commit: the server answers each once the commit
// goes through, then exits cleanly, and every answered upload is stored.
TEST_P(WaitingCommitsOnSqlite, StoppingAnswersTheUploadsWaitingForTheirCommit) {
    HeldWriteLock lock(serverDatabase());
    ASSERT_TRUE(lock.held());
    auto connections = connect();
    for (int i = 0; i < kConnections; ++i) {
        ASSERT_TRUE(connections[i]->send(KeptAliveConnection::eventUpload("stopping", std::to_string(i))));
    }
    // Answered once the worker has taken the uploads sent before it.
    KeptAliveConnection other(portOf(server->url()));
    ASSERT_EQ(other.exchange(kMetrics).substr(0, 15), "HTTP/1.1 200 OK");
    std::future<int> stopped = std::async(std::launch::async, [this] { return server->stop(); });
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the server exited with uploads waiting";
    lock.release();
    for (int i = 0; i < kConnections; ++i) {
        EXPECT_EQ(connections[i]->answer(), kUploaded) << "connection " << i;
    }
    EXPECT_EQ(stopped.get(), 0);
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT data) FROM event WHERE device_id = 'stopping'"),
              std::vector<std::string>{std::to_string(kConnections)});
}

INSTANTIATE_TEST_SUITE_P(Storage, WaitingCommitsOnSqlite, ::testing::Values("sqlite"), backendName);

}  // namespace
