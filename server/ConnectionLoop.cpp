#include "ConnectionLoop.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "RequestFraming.h"
#include "ServerLog.h"

namespace {

using Clock = ClientConnection::Clock;

// How often the workers look for expired connections and whether the loop is stopping.
constexpr std::chrono::milliseconds kTick{50};
// One read from a ready connection: a whole small request, or the first part of a large one.
constexpr size_t kLoopReadSize = 64 * 1024;

/// Arms the socket for its next event, which also disarms it: no two workers read one
/// connection, and none reads a connection whose request is being answered.
bool watchOnce(int epoll, ClientConnection& connection, int operation) {
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    watch.data.ptr = &connection;
    return epoll_ctl(epoll, operation, connection.socket, &watch) == 0;
}

}  // namespace

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, Answer answer)
    : limits_(limits),
      answer_(std::move(answer)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      nextSweep_((Clock::now() + kTick).time_since_epoch().count()) {
    if (epoll_ < 0) {
        serverLog("cannot watch connections: epoll_create1 failed (errno %d)", errno);
    }
}

ConnectionLoop::~ConnectionLoop() {
    stop();
    if (epoll_ >= 0) {
        close(epoll_);
    }
}

void ConnectionLoop::hold(std::unique_ptr<ClientConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || epoll_ < 0) {
        return;  // closed as it goes
    }
    if (workers_.empty()) {
        workers_.emplace_back([this] { work(); });
    }
    ClientConnection* const key = connection.get();
    // Armed under the lock, so the worker that sees its event finds it held.
    if (!watchOnce(epoll_, *key, key->watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD)) {
        serverLog("cannot watch a connection (errno %d); it is closed", errno);
        return;
    }
    key->watched = true;
    held_.emplace(key, std::move(connection));
}

void ConnectionLoop::stop() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // A request that has begun to arrive is in flight: it is read within its deadline and
    // answered. Connections waiting for their next request close.
    std::unordered_map<ClientConnection*, std::unique_ptr<ClientConnection>> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held.swap(held_);
    }
    for (auto& entry : held) {
        if (entry.second->requestBegun) {
            answer_(std::move(entry.second));
        }
    }
}

void ConnectionLoop::work() {
    for (;;) {
        if (stopping_) {
            return;
        }
        ++waiting_;
        epoll_event event{};
        const int ready = epoll_wait(epoll_, &event, 1, kTick.count());
        --waiting_;
        if (ready == 1) {
            receive(static_cast<ClientConnection*>(event.data.ptr));
        }
        closeExpired();
    }
}

void ConnectionLoop::receive(ClientConnection* ready) {
    std::unique_ptr<ClientConnection> connection;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = held_.find(ready);
        if (found == held_.end()) {
            return;  // closed as it expired
        }
        connection = std::move(found->second);
        held_.erase(found);
    }
    char buffer[kLoopReadSize];
    const ssize_t got = recv(connection->socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        return;  // the client closed it
    }
    if (got > 0) {
        if (!connection->requestBegun) {
            connection->requestBegun = true;
            connection->since = Clock::now();
        }
        connection->received.append(buffer, static_cast<size_t>(got));
    }
    if (requestFraming(connection->received, kMostBodyHeld) != Framing::Answerable) {
        hold(std::move(connection));
        return;
    }
    if (waiting_ == 0) {
        // This worker is about to be busy: another starts if none is left to watch.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_ && workers_.size() < std::max<size_t>(1, limits_.workers)) {
            workers_.emplace_back([this] { work(); });
        }
    }
    answer_(std::move(connection));
}

void ConnectionLoop::closeExpired() {
    // One worker sweeps per tick, the others go on without taking the lock.
    const auto now = Clock::now();
    auto due = nextSweep_.load();
    if (now.time_since_epoch().count() < due ||
        !nextSweep_.compare_exchange_strong(due, (now + kTick).time_since_epoch().count())) {
        return;
    }
    std::vector<std::unique_ptr<ClientConnection>> expired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = held_.begin(); it != held_.end();) {
            const ClientConnection& connection = *it->second;
            const auto limit = connection.requestBegun ? limits_.requestDeadline : limits_.idleTimeout;
            if (now >= connection.since + limit) {
                expired.push_back(std::move(it->second));
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& connection : expired) {
        if (connection->requestBegun) {
            sendClosingAnswer(connection->socket, "408 Request Timeout");
        }
    }
}
