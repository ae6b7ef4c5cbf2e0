// A connection that a reverse proxy or a browser keeps open: every answer comes whole and at
// once, and the connection is not closed after a few requests.
#include <chrono>

#include "KeptAliveConnection.h"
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

INSTANTIATE_TEST_SUITE_P(Storage, KeptAlive, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
