/*
 * Runs the HTTP client against a server inside the test process, so replies, delays and sizes are
 * known beforehand. Tests that use send get their answer in two steps: the client posts a task to
 * a queue, and the response reaches the list once the test's thread runs that queue. Tests of
 * forms, size limits, odd time limits, cancelling and URL schemes call perform instead, which
 * blocks and returns the response. A reply with an HTTP error code still counts as succeeded,
 * while a transfer that breaks off carries an error text.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"

namespace {

// The third value of a reply is how long it is held back, in milliseconds. Only a POST gets an
// echo: another method on /echo falls through to the 404, like an unknown path.
LocalHttpServer::Reply route(const LocalHttpServer::Request& request) {
    if (request.target == "/hello") {
        return {200, "hello"};
    }
    if (request.target == "/echo" && request.method == "POST") {
        return {200, "got " + request.body};
    }
    if (request.target == "/slow") {
        return {200, "late", 1500};
    }
    if (request.target == "/never") {
        return {200, "too late", 20000};
    }
    if (request.target == "/largest") {
        return {200, std::string(HttpClient::kMaxAnswerBytes, 'x')};
    }
    if (request.target == "/too-large") {
        return {200, std::string(HttpClient::kMaxAnswerBytes + 1, 'x')};
    }
    return {404, "no such page"};
}

/// Stands in for the director's task queue: tasks wait until the test's own thread runs them.
class MainThreadQueue {
public:
    HttpClient::MainThreadPoster poster() {
        // The closure keeps a pointer to this queue, so the queue must outlive whoever holds the
        // poster. The lock lets another thread post while the test's thread collects.
        return [this](HttpClient::Task task) {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }

    /// Runs posted tasks on this thread until `count` responses arrived (or 5 s passed).
    void runUntil(const std::vector<HttpResponse>& responses, size_t count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Running out of time is not reported here, so callers check the number of responses
        // before they index into them.
        while (responses.size() < count && std::chrono::steady_clock::now() < giveUp) {
            std::vector<HttpClient::Task> ready;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Tasks are taken out under the lock but run after it is released. A task that
                // posted again from this thread with the lock held would block on the same mutex.
                ready.swap(tasks_);
            }
            for (auto& task : ready) {
                task();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    std::mutex mutex_;
    std::vector<HttpClient::Task> tasks_;
};

class HttpClientTest : public ::testing::Test {
protected:
    void send(HttpRequest request) {
        client.send(std::move(request), [this](const HttpResponse& response) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers must arrive on the main thread";
            responses.push_back(response);
        });
    }

    LocalHttpServer server{route};
    MainThreadQueue mainQueue;
    // Declared after the queue, so the client is destroyed first and its poster does not outlast
    // the queue it points to.
    HttpClient client{mainQueue.poster()};
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<HttpResponse> responses;
};

TEST_F(HttpClientTest, GetAndPostAnswerOnTheMainThreadInOrder) {
    send(HttpRequest::get(server.url("/hello"), "first"));
    send(HttpRequest::post(server.url("/echo"), "to=1&data=abc", "second"));
    mainQueue.runUntil(responses, 2);

    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].tag, "first");
    EXPECT_TRUE(responses[0].succeeded);
    EXPECT_EQ(responses[0].responseCode, 200);
    EXPECT_EQ(responses[0].body, "hello");
    EXPECT_EQ(responses[1].tag, "second");
    EXPECT_EQ(responses[1].body, "got to=1&data=abc");
}

TEST(HttpClientForms, AFormIsSentAsOneTextPartPerFieldInNameOrder) {
    LocalHttpServer server(route);
    const HttpResponse response = HttpClient::perform(
        HttpRequest::form(server.url("/echo"), {{"version", "1.0"}, {"data", "a&b=c\n"}}));
    ASSERT_TRUE(response.succeeded) << response.error;
    // The blank line ends the part's headers. The value's own line feed must survive, followed by
    // the CR LF that closes the part.
    const size_t data = response.body.find("name=\"data\"\r\n\r\na&b=c\n\r\n");
    const size_t version = response.body.find("name=\"version\"\r\n\r\n1.0\r\n");
    // npos is the largest size_t, so without these checks a missing version field would pass the
    // order comparison below.
    ASSERT_NE(data, std::string::npos) << response.body;
    ASSERT_NE(version, std::string::npos) << response.body;
    EXPECT_LT(data, version);
}

TEST_F(HttpClientTest, AnHttpErrorIsACompletedTransferWithItsCode) {
    send(HttpRequest::get(server.url("/missing")));
    mainQueue.runUntil(responses, 1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].succeeded) << responses[0].error;
    EXPECT_EQ(responses[0].responseCode, 404);
    EXPECT_EQ(responses[0].body, "no such page");
}

TEST_F(HttpClientTest, ARefusedConnectionFailsWithAnError) {
    send(HttpRequest::get("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/"));
    mainQueue.runUntil(responses, 1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_FALSE(responses[0].succeeded);
    // Code 0 tells a connection that never answered from an HTTP error such as 404.
    EXPECT_EQ(responses[0].responseCode, 0);
    EXPECT_FALSE(responses[0].error.empty());
}

TEST_F(HttpClientTest, ARequestPastItsTimeLimitFails) {
    HttpRequest slow = HttpRequest::get(server.url("/slow"));
    // 0.2 s runs out well before the 1.5 s the server holds this reply.
    slow.timeLimitSeconds = 0.2;
    send(slow);
    mainQueue.runUntil(responses, 1);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_FALSE(responses[0].succeeded);
    EXPECT_TRUE(responses[0].body.empty());
}

TEST_F(HttpClientTest, ATimeLimitOfZeroNegativeOrNotANumberStillEndsTheRequest) {
    // If one of these values meant no limit, the reply would arrive after 1.5 s and the request
    // would succeed.
    for (const double seconds : {0.0, 1e-6, -1.0, std::nan("")}) {
        HttpRequest slow = HttpRequest::get(server.url("/slow"));
        slow.timeLimitSeconds = seconds;
        const HttpResponse response = HttpClient::perform(slow);
        EXPECT_FALSE(response.succeeded) << seconds;
        EXPECT_FALSE(response.error.empty()) << seconds;
    }
}

TEST(HttpClientAnswers, AnAnswerPastTheCapFailsTheRequestAndKeepsNothing) {
    LocalHttpServer server(route);
    const HttpResponse largest = HttpClient::perform(HttpRequest::get(server.url("/largest")));
    EXPECT_TRUE(largest.succeeded) << largest.error;
    // An answer of exactly the cap is still accepted; the one below is a single byte longer and
    // fails.
    EXPECT_EQ(largest.body.size(), HttpClient::kMaxAnswerBytes);

    const HttpResponse tooLarge = HttpClient::perform(HttpRequest::get(server.url("/too-large")));
    EXPECT_FALSE(tooLarge.succeeded);
    EXPECT_EQ(tooLarge.error, "the answer is larger than 1 MiB");
    EXPECT_TRUE(tooLarge.body.empty());
}

// The server holds the answer for 20 s, past the request's own time limit: only the cancel can
// end it this early.
TEST(HttpClientCancel, CancellingEndsATransferInFlightAndLaterOnesRunAsUsual) {
    LocalHttpServer server(route);
    // Atomic because it is read below while the other thread may still write it. The plain
    // response is read only after join.
    std::atomic<bool> ended{false};
    HttpResponse cancelled;
    std::thread waiting([&] {
        cancelled = HttpClient::perform(HttpRequest::get(server.url("/never")));
        ended = true;
    });
    // Gives the transfer time to get under way, so that the cancel meets it in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(ended);
    HttpClient::cancelTransfers();
    waiting.join();
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_EQ(cancelled.error, "cancelled as the game closes");

    // A fresh server keeps this check apart from the first one, whose reply was to be held for 20
    // s.
    LocalHttpServer other(route);
    const HttpResponse later = HttpClient::perform(HttpRequest::get(other.url("/hello")));
    EXPECT_TRUE(later.succeeded) << later.error;
}

TEST(HttpClientSchemes, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        const HttpResponse response = HttpClient::perform(HttpRequest::get(url));
        EXPECT_FALSE(response.succeeded) << url;
        EXPECT_TRUE(response.body.empty()) << url;
    }
}

}  // namespace
