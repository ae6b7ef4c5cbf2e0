// A connection that a reverse proxy or a browser keeps open: every answer comes whole and at
// once, and the connection is not closed after a few requests.
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "KeptAliveConnection.h"
#include "LoopbackConnection.h"
#include "ServerFixture.h"

namespace {

class KeptAlive : public ServerFixture {};

// An answer held back by Nagle's algorithm until the client's delayed acknowledgement costs
// some 43 ms, so 100 requests would take over 4 s; whole answers take a few milliseconds.
TEST_P(KeptAlive, HundredRequestsOnOneConnectionAreAnsweredWithoutStalling) {
    constexpr int kRequests = 100;
    KeptAliveConnection connection(std::stoi(server->url().substr(server->url().rfind(':') + 1)));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        ASSERT_EQ(connection.exchange(KeptAliveConnection::eventUpload("kept", std::to_string(i))),
                  "HTTP/1.1 200 OK\n{\"error\":0}")
            << "request " << i;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT data) FROM event WHERE device_id = 'kept'"),
              std::vector<std::string>{std::to_string(kRequests)});
}

// Requests sent together in one write, the last one's body split off and sent later: each is
// answered in order, none taken for part of another.
TEST_P(KeptAlive, RequestsSentWithoutWaitingForTheirAnswersAreEachAnswered) {
    const std::string upload = KeptAliveConnection::eventUpload("pipelined", "1");
    const std::string last = KeptAliveConnection::eventUpload("pipelined", "2");
    const std::string together =
        "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n" + upload + last.substr(0, last.size() - 5);
    const int connection =
        connectToLocalServer(std::stoi(server->url().substr(server->url().rfind(':') + 1)));
    ASSERT_GE(connection, 0);
    send(connection, together.data(), together.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send(connection, last.data() + last.size() - 5, 5, MSG_NOSIGNAL);
    std::string answers;
    char buffer[4096];
    ssize_t got = 0;
    size_t count = 0;
    while (count < 3 && (got = recv(connection, buffer, sizeof buffer, 0)) > 0) {
        answers.append(buffer, static_cast<size_t>(got));
        count = 0;
        for (size_t at = answers.find("HTTP/1.1 200"); at != std::string::npos;
             at = answers.find("HTTP/1.1 200", at + 1)) {
            ++count;
        }
    }
    close(connection);
    EXPECT_EQ(count, 3u) << answers;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM event WHERE device_id = 'pipelined'"),
              std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Storage, KeptAlive, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
