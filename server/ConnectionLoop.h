#pragma once

#include <sys/epoll.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ClientConnection.h"
#include "ConnectionLimits.h"

/// The connections waiting for their next request, watched by one thread: it reads what each
/// client sends and hands a connection on only once its request can be answered without waiting
/// for the client, so a slow or idle client holds no worker. It closes a connection idle past
/// the idle timeout, and answers 408 and closes one whose request is not whole by its deadline.
///
///     ConnectionLoop loop(limits, [&](std::unique_ptr<ClientConnection> c) { workers.answer(c); });
///     loop.hold(std::move(accepted));  // from any thread
class ConnectionLoop {
public:
    /// Runs on the loop's thread with each connection whose next request is answerable.
    using Answer = std::function<void(std::unique_ptr<ClientConnection>)>;

    ConnectionLoop(ConnectionLimits limits, Answer answer);
    /// Stops, if stop() was not called.
    ~ConnectionLoop();

    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    /// Safe from any thread: waits for the connection's next request; once stopped, closes it.
    void hold(std::unique_ptr<ClientConnection> connection);
    /// Ends its thread: the connections it holds close, but those whose request has begun to
    /// arrive are answered first.
    void stop();

private:
    void run();
    /// Takes over the connections handed to it; true once it is stopping.
    bool takeHandedOver();
    void receive(ClientConnection* connection);
    void closeExpired();
    void finishBegunRequests();

    const ConnectionLimits limits_;
    const Answer answer_;
    const int epoll_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ClientConnection>> handedOver_;  // guarded by mutex_
    bool stopping_ = false;                                      // guarded by mutex_
    // The loop thread's own.
    std::unordered_map<ClientConnection*, std::unique_ptr<ClientConnection>> held_;
    std::array<char, 64 * 1024> buffer_;
    std::thread thread_;
};
