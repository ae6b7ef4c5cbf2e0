#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

/// A tiny HTTP/1.1 server on 127.0.0.1 for tests: one connection at a time, answers each
/// request with whatever the handler returns, then closes the connection.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  ///< Path and query, as sent.
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  ///< Wait this long before answering (to trip time limits).
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& target) const;

    /// A loopback port that nothing listens on.
    static int closedPort();

private:
    void serve();
    void answer(int connection);

    Handler handler_;
    int port_ = 0;  // before listener_: the listener's set-up fills it in
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
