// Clients that hold connections open (a header line now and then, or nothing at all) must not
// keep the server from answering everyone else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "GameServerProcess.h"
#include "LoopbackConnection.h"
#include "TempDir.h"

namespace {

using namespace std::chrono_literals;

struct Received {
    std::string bytes;
    bool closedByServer = false;  ///< Rather than the 5 s receive limit ending the wait.
};

/// What the server sent on the connection until it closed it or 5 s passed.
Received readAll(int connection) {
    Received received;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(connection, buffer, sizeof buffer, 0)) > 0) {
        received.bytes.append(buffer, static_cast<size_t>(got));
    }
    received.closedByServer = got == 0 || errno == ECONNRESET;
    return received;
}

/// The status line of the answer to a request for the status page sent from the address.
std::string statusLineFrom(const std::string& from, int port) {
    const int connection = connectToLocalServer(port, from);
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    send(connection, request.data(), request.size(), MSG_NOSIGNAL);
    const std::string answer = readAll(connection).bytes;
    close(connection);
    return answer.substr(0, answer.find("\r\n"));
}

/// Clients that each start a request and then send one more header line every 200 ms, never
/// ending it, until the server closes their connection or the object goes.
class SlowClients {
public:
    SlowClients(const std::vector<std::string>& addresses, int port) {
        for (const std::string& from : addresses) {
            const int connection = connectToLocalServer(port, from);
            connections_.push_back(connection);
            send(connection, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
        }
        thread_ = std::thread([this] {
            while (!stopping_) {
                for (const int connection : connections_) {
                    send(connection, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
                }
                std::this_thread::sleep_for(200ms);
            }
        });
        std::this_thread::sleep_for(200ms);  // the server has taken them all
    }
    ~SlowClients() {
        stopping_ = true;
        thread_.join();
        for (const int connection : connections_) {
            close(connection);
        }
    }

    int connection(size_t n) const { return connections_[n]; }

private:
    std::vector<int> connections_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class SlowClientsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.failure(); }

    TempDir dir;
    // Four workers, so a few slow clients would be enough to take them all.
    GameServerProcess server{{"--db", "sqlite:" + dir.path() + "server.db", "--workers", "4",
                              "--max-connections-per-address", "2", "--request-timeout", "1",
                              "--idle-timeout", "1"}};
    int port = portOf(server.url());
};

TEST_F(SlowClientsTest, OneAddressGetsOnlyItsShareOfTheWorkers) {
    const SlowClients slow(std::vector<std::string>(10, "127.0.0.1"), port);
    // Past its two connections the address is turned away at once.
    EXPECT_EQ(readAll(slow.connection(9)).bytes.substr(0, 12), "HTTP/1.1 429");
    EXPECT_EQ(statusLineFrom("127.0.0.2", port), "HTTP/1.1 200 OK");
}

TEST_F(SlowClientsTest, SlowClientsFromManyAddressesAreCutOffAtTheRequestDeadline) {
    std::vector<std::string> addresses;
    for (int n = 10; n < 20; ++n) {
        addresses.push_back("127.0.1." + std::to_string(n));
    }
    const SlowClients slow(addresses, port);
    // A slow client's request is cut off at its deadline: one 408, and the connection closed.
    const Received cut = readAll(slow.connection(0));
    EXPECT_TRUE(cut.closedByServer);
    EXPECT_EQ(cut.bytes.substr(0, 12), "HTTP/1.1 408") << cut.bytes;
    EXPECT_EQ(cut.bytes.find("HTTP/1.1", 1), std::string::npos) << cut.bytes;
    EXPECT_EQ(statusLineFrom("127.0.0.2", port), "HTTP/1.1 200 OK");
}

TEST_F(SlowClientsTest, AnIdleKeptAliveConnectionIsClosed) {
    const int connection = connectToLocalServer(port, "127.0.0.3");
    const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    send(connection, request.data(), request.size(), MSG_NOSIGNAL);
    // The answer, and then the server's close after a second without a next request.
    const Received received = readAll(connection);
    EXPECT_EQ(received.bytes.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_TRUE(received.closedByServer);
    close(connection);
}

}  // namespace
