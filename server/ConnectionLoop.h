#pragma once

#include <sys/epoll.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "ClientConnection.h"
#include "ConnectionLimits.h"
#include "Fiber.h"

/// The connections waiting for their next request, watched together by the workers: a worker
/// reads what a client sent and answers the request itself once it is whole, so a slow or idle
/// client holds no worker and no request waits to be handed between threads. Workers start as
/// requests arrive and none waits, up to the most given. A connection idle past the idle timeout
/// is closed, one whose request is not whole by its deadline is answered 408 and closed.
/// Each request is answered on a fiber: while it waits for its commit the worker goes on with
/// other connections, and the commit's writer hands it back through a queue the workers take
/// from before they wait, so threads stay about as many as the cores and nobody is woken one by one.
///
///     ConnectionLoop loop(limits, [&](std::unique_ptr<ClientConnection> c) { answer(*c); loop.hold(c); });
///     loop.hold(std::move(accepted));  // from any thread
class ConnectionLoop final : public Fiber::Home {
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
    /// Finishes the requests being answered (those waiting for their commits too) and those
    /// that have begun to arrive; the other connections close.
    void stop();

private:
    void work();
    void receive(ClientConnection* ready);
    void closeExpired();
    void answerOnFiber(std::unique_ptr<ClientConnection> connection);
    /// Gives back the fiber of a request that ended, or leaves one that suspended to its waker.
    void settle(Fiber* fiber, bool ended);
    Fiber* takeResumable();
    void wake(const std::vector<Fiber*>& fibers) override;
    void signalResumable();

    const ConnectionLimits limits_;
    const size_t mostWorkers_;
    const Answer answer_;
    const int epoll_;
    std::mutex mutex_;
    std::unordered_map<ClientConnection*, std::unique_ptr<ClientConnection>> held_;  // guarded by mutex_
    std::vector<std::thread> workers_;                                               // guarded by mutex_
    std::atomic<bool> stopping_{false};                                              // set under mutex_
    std::atomic<size_t> waiting_{0};                       // workers waiting for a connection to become ready
    std::atomic<ClientConnection::Clock::rep> nextSweep_;  // in the clock's ticks
    /// Written when fibers become resumable and a worker waits in epoll; armed once, like a
    /// connection, so it wakes one worker at a time.
    const int resumable_;
    std::mutex fibersMutex_;
    std::deque<Fiber*> resumableFibers_;               // guarded by fibersMutex_
    std::vector<std::unique_ptr<Fiber>> spareFibers_;  // guarded by fibersMutex_
    std::atomic<size_t> fibersOut_{0};                 // taken and not given back: requests being answered
};
