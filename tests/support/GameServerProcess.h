#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

/// A real vialora-server started for a test on a free port, stopped with SIGTERM when the
/// object goes (or by stop(), which returns its exit status).
///
///     GameServerProcess server({"--db", "sqlite:" + dir.path() + "server.db"});
///     postData(server.url() + "insert-event.php", fields);
class GameServerProcess {
public:
    /// The request key the tests sign with (passed to every server they start).
    static constexpr const char* kRequestKey = "abcdefgh";

    /// Starts the server with these arguments plus --port 0 and the test key, and waits for its
    /// "listening on" line. ok() is false (with the reason in failure()) when it did not come.
    explicit GameServerProcess(std::vector<std::string> arguments);
    ~GameServerProcess();

    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    bool ok() const { return !url_.empty(); }
    const std::string& failure() const { return failure_; }
    /// "http://127.0.0.1:PORT/".
    const std::string& url() const { return url_; }

    /// SIGTERM, then the exit status (-1 when it did not exit on its own within 20 s).
    int stop();
    /// SIGKILL, as a crash or a power cut would end it: nothing in flight is finished.
    void killNow();

    /// The server binary of this build.
    static std::string binary();

private:
    pid_t pid_ = -1;
    std::string url_;
    std::string failure_;
};

/// A fresh PostgreSQL database on the server the test command started (its address in
/// VIALORA_TEST_POSTGRES), dropped when the object goes. available() is false when the
/// variable is unset: such tests skip with a line saying so.
class TestPostgresDatabase {
public:
    TestPostgresDatabase();
    ~TestPostgresDatabase();

    TestPostgresDatabase(const TestPostgresDatabase&) = delete;
    TestPostgresDatabase& operator=(const TestPostgresDatabase&) = delete;

    bool available() const { return !address_.empty(); }
    /// The address of the fresh database, for --db.
    const std::string& address() const { return address_; }
    /// Runs a query and returns each row's columns joined by '|'.
    std::vector<std::string> query(const std::string& sql) const;
    /// Ends every connection to the database and refuses new ones, as a database that is down.
    void refuseConnections() const;

    static constexpr const char* kSkipReason =
        "VIALORA_TEST_POSTGRES is not set: PostgreSQL tests need the server that scripts/test.sh starts";

private:
    std::string serverAddress_;
    std::string name_;
    std::string address_;
};
