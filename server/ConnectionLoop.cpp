#include "ConnectionLoop.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "FormFields.h"
#include "RequestFraming.h"
#include "ServerLog.h"

namespace {

using Clock = ClientConnection::Clock;

// How often the loop looks for expired connections and whether it is stopping.
constexpr std::chrono::milliseconds kTick{50};
constexpr int kEventsPerWait = 256;

/// Arms the socket for its next event, which also disarms it: the loop never reads a connection
/// a worker has.
bool watchOnce(int epoll, ClientConnection& connection, int operation) {
    epoll_event watch{};
    watch.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    watch.data.ptr = &connection;
    return epoll_ctl(epoll, operation, connection.socket, &watch) == 0;
}

}  // namespace

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, Answer answer)
    : limits_(limits), answer_(std::move(answer)), epoll_(epoll_create1(EPOLL_CLOEXEC)) {
    if (epoll_ < 0) {
        serverLog("cannot watch connections: epoll_create1 failed (errno %d)", errno);
    }
    thread_ = std::thread([this] { run(); });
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
    // Armed under the lock, so the loop has taken the connection over before it sees its event.
    if (!watchOnce(epoll_, *connection, connection->watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD)) {
        serverLog("cannot watch a connection (errno %d); it is closed", errno);
        return;
    }
    connection->watched = true;
    handedOver_.push_back(std::move(connection));
}

void ConnectionLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ConnectionLoop::run() {
    epoll_event events[kEventsPerWait];
    auto nextSweep = Clock::now() + kTick;
    for (;;) {
        const int ready = epoll_ < 0 ? 0 : epoll_wait(epoll_, events, kEventsPerWait, kTick.count());
        if (takeHandedOver()) {
            break;
        }
        for (int i = 0; i < ready; ++i) {
            receive(static_cast<ClientConnection*>(events[i].data.ptr));
        }
        if (Clock::now() >= nextSweep) {
            closeExpired();
            nextSweep = Clock::now() + kTick;
        }
    }
    finishBegunRequests();
}

void ConnectionLoop::finishBegunRequests() {
    takeHandedOver();  // what came after the last look: nothing more comes once stopping
    // A request that has begun to arrive is in flight: a worker reads the rest within its
    // deadline and answers it. Connections waiting for their next request close.
    for (auto& entry : held_) {
        if (entry.second->requestBegun) {
            answer_(std::move(entry.second));
        }
    }
    held_.clear();
}

bool ConnectionLoop::takeHandedOver() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& connection : handedOver_) {
        ClientConnection* const key = connection.get();
        held_.emplace(key, std::move(connection));
    }
    handedOver_.clear();
    return stopping_;
}

void ConnectionLoop::receive(ClientConnection* connection) {
    const auto found = held_.find(connection);
    if (found == held_.end()) {
        return;
    }
    const ssize_t got = recv(connection->socket, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        held_.erase(found);  // the client closed it
        return;
    }
    if (got > 0 && !connection->requestBegun) {
        connection->requestBegun = true;
        connection->since = Clock::now();
    }
    connection->received.append(buffer_.data(), static_cast<size_t>(std::max<ssize_t>(0, got)));
    if (requestFraming(connection->received, kMaxBodyBytes) == Framing::Answerable) {
        std::unique_ptr<ClientConnection> answerable = std::move(found->second);
        held_.erase(found);
        answer_(std::move(answerable));
    } else if (!watchOnce(epoll_, *connection, EPOLL_CTL_MOD)) {
        held_.erase(found);
    }
}

void ConnectionLoop::closeExpired() {
    const auto now = Clock::now();
    for (auto it = held_.begin(); it != held_.end();) {
        ClientConnection& connection = *it->second;
        const bool expired = connection.requestBegun ? now >= connection.since + limits_.requestDeadline
                                                     : now >= connection.since + limits_.idleTimeout;
        if (!expired) {
            ++it;
            continue;
        }
        if (connection.requestBegun) {
            sendClosingAnswer(connection.socket, "408 Request Timeout");
        }
        it = held_.erase(it);
    }
}
