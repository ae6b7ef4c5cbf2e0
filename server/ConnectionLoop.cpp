#include "ConnectionLoop.h"

#include <sched.h>
#include <sys/eventfd.h>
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
// Fibers kept for the next requests; past this a fiber that ends is freed, so a burst of
// connections does not keep its stacks.
constexpr size_t kSpareFibers = 256;

/// Arms the socket for its next event, which also disarms it: no two workers read one
/// connection, and none reads a connection whose request is being answered.
bool watchOnce(int epoll, int socket, void* key, int operation) {
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    watch.data.ptr = key;
    return epoll_ctl(epoll, operation, socket, &watch) == 0;
}

/// The most workers: as given, or one per core this process may run on. A request waiting for
/// its commit holds none, so more would only take the cores from the database's writers (measured
/// on 4 cores: 8 workers answered some 10 % fewer uploads than 4).
size_t mostWorkers(size_t given) {
    if (given > 0) {
        return given;
    }
    cpu_set_t cores;
    const int count = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    return static_cast<size_t>(std::max(count, 1));
}

}  // namespace

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, Answer answer)
    : limits_(limits),
      mostWorkers_(mostWorkers(limits.workers)),
      answer_(std::move(answer)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      nextSweep_((Clock::now() + kTick).time_since_epoch().count()),
      resumable_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (epoll_ < 0 || resumable_ < 0) {
        serverLog("cannot watch connections: epoll_create1 or eventfd failed (errno %d)", errno);
    } else if (!watchOnce(epoll_, resumable_, nullptr, EPOLL_CTL_ADD)) {
        serverLog("cannot watch for resumable requests (errno %d)", errno);
    }
}

ConnectionLoop::~ConnectionLoop() {
    stop();
    if (epoll_ >= 0) {
        close(epoll_);
    }
    if (resumable_ >= 0) {
        close(resumable_);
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
    if (!watchOnce(epoll_, key->socket, key, key->watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD)) {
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
    // The workers go on until every request waiting for its commit is answered.
    for (std::thread& worker : workers) {
        worker.join();
    }
    // A request that has begun to arrive is in flight, though its bytes may not have been read
    // yet: it is read within its deadline and answered. Connections waiting for their next
    // request close.
    std::unordered_map<ClientConnection*, std::unique_ptr<ClientConnection>> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held.swap(held_);
    }
    for (auto& entry : held) {
        if (entry.second->requestBegun || entry.second->bytesWaiting()) {
            answer_(std::move(entry.second));
        }
    }
}

void ConnectionLoop::work() {
    for (;;) {
        if (Fiber* fiber = takeResumable()) {
            settle(fiber, fiber->resume());
            continue;
        }
        if (stopping_ && fibersOut_ == 0) {
            return;
        }
        ++waiting_;
        // A fiber made resumable after the look above but before this worker counted as
        // waiting would wait for the next tick: look again.
        Fiber* const late = takeResumable();
        epoll_event event{};
        const int ready = late ? 0 : epoll_wait(epoll_, &event, 1, kTick.count());
        --waiting_;
        if (late) {
            settle(late, late->resume());
        } else if (ready == 1 && event.data.ptr == nullptr) {
            uint64_t count = 0;
            (void)!read(resumable_, &count, sizeof count);
            watchOnce(epoll_, resumable_, nullptr, EPOLL_CTL_MOD);
        } else if (ready == 1 && !stopping_) {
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
        if (!stopping_ && workers_.size() < mostWorkers_) {
            workers_.emplace_back([this] { work(); });
        }
    }
    answerOnFiber(std::move(connection));
}

void ConnectionLoop::answerOnFiber(std::unique_ptr<ClientConnection> connection) {
    std::unique_ptr<Fiber> fiber;
    {
        std::lock_guard<std::mutex> lock(fibersMutex_);
        if (!spareFibers_.empty()) {
            fiber = std::move(spareFibers_.back());
            spareFibers_.pop_back();
        }
    }
    try {
        if (!fiber) {
            fiber = std::make_unique<Fiber>(*this);
        }
    } catch (const std::bad_alloc&) {
        answer_(std::move(connection));  // answered on the worker's own stack
        return;
    }
    ++fibersOut_;
    ClientConnection* const answered = connection.release();
    Fiber* const running = fiber.release();
    settle(running,
           running->start([this, answered] { answer_(std::unique_ptr<ClientConnection>(answered)); }));
}

void ConnectionLoop::settle(Fiber* fiber, bool ended) {
    if (!ended) {
        return;  // its waker hands it back through wake()
    }
    std::unique_ptr<Fiber> spare(fiber);
    {
        std::lock_guard<std::mutex> lock(fibersMutex_);
        if (spareFibers_.size() < kSpareFibers) {
            spareFibers_.push_back(std::move(spare));
        }
    }
    if (--fibersOut_ == 0 && stopping_) {
        signalResumable();  // a worker waiting for the last request to end may return
    }
}

Fiber* ConnectionLoop::takeResumable() {
    std::lock_guard<std::mutex> lock(fibersMutex_);
    if (resumableFibers_.empty()) {
        return nullptr;
    }
    Fiber* const fiber = resumableFibers_.front();
    resumableFibers_.pop_front();
    if (!resumableFibers_.empty() && waiting_ > 0) {
        signalResumable();  // more for a worker that waits, one at a time
    }
    return fiber;
}

void ConnectionLoop::wake(const std::vector<Fiber*>& fibers) {
    // All under the lock: once a worker can take the fibers, their requests may end and the loop
    // stop and be gone, so the waker must touch nothing of it after.
    std::lock_guard<std::mutex> lock(fibersMutex_);
    resumableFibers_.insert(resumableFibers_.end(), fibers.begin(), fibers.end());
    // Busy workers take them as they come back for more; only an idle one needs waking.
    if (waiting_ > 0) {
        signalResumable();
    }
}

void ConnectionLoop::signalResumable() {
    const uint64_t one = 1;
    (void)!write(resumable_, &one, sizeof one);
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
