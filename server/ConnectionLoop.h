#pragma once

#include <sys/epoll.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ClientConnection.h"
#include "ConnectionLimits.h"

/// The connections waiting for their next request, watched together by the workers: a worker
/// reads what a client sent and answers the request itself once it is whole, so a slow or idle
/// client holds no worker and no request waits to be handed between threads. Workers start as
/// requests arrive and none waits, up to the most given. A connection idle past the idle timeout
/// is closed, one whose request is not whole by its deadline is answered 408 and closed.
///
///     ConnectionLoop loop(limits, [&](std::unique_ptr<ClientConnection> c) { answer(*c); loop.hold(c); });
///     loop.hold(std::move(accepted));  // from any thread
class ConnectionLoop {
public:
    /// Runs on a worker with each connection whose next request is answerable.
    using Answer = std::function<void(std::unique_ptr<ClientConnection>)>;

    ConnectionLoop(ConnectionLimits limits, Answer answer);
    /// Stops, if stop() was not called.
    ~ConnectionLoop();

    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    /// Safe from any thread: waits for the connection's next request; once stopped, closes it.
    void hold(std::unique_ptr<ClientConnection> connection);
    /// Finishes the requests being answered and those that have begun to arrive; the other
    /// connections close.
    void stop();

private:
    void work();
    void receive(ClientConnection* ready);
    void closeExpired();

    const ConnectionLimits limits_;
    const Answer answer_;
    const int epoll_;
    std::mutex mutex_;
    std::unordered_map<ClientConnection*, std::unique_ptr<ClientConnection>> held_;  // guarded by mutex_
    std::vector<std::thread> workers_;                                               // guarded by mutex_
    std::atomic<bool> stopping_{false};                                              // set under mutex_
    std::atomic<size_t> waiting_{0};                       // workers waiting for a connection to become ready
    std::atomic<ClientConnection::Clock::rep> nextSweep_;  // in the clock's ticks
};
