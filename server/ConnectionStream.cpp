/*
 * Feeds a request from a buffer backed by the socket and gathers its answer for sending. A read
 * that finds the buffer used up first flushes the answer, then waits for more bytes until the
 * deadline. startRequest comes first because it sets that deadline; finishRequest comes last,
 * dropping the consumed bytes and sending what is left. A failed send marks the stream broken for
 * later requests too.
 */
#include "ConnectionStream.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SocketAddress.h"

namespace {

using Clock = ConnectionStream::Clock;

constexpr std::chrono::milliseconds kWriteTimeout{5'000};
// An answer larger than this (a web file, a large status page) is sent as it is written.
constexpr size_t kMostGathered = 64 * 1024;
constexpr size_t kReceiveSize = 16 * 1024;

/// Waits until the socket is ready for `events` or the time is up; true when it is ready.
bool waitFor(int socket, short events, Clock::time_point end) {
    pollfd ready{socket, events, 0};
    // A time already past becomes 0, so poll checks once without waiting instead of taking a
    // negative value as no limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return poll(&ready, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) > 0;
}

}  // namespace

void ConnectionStream::startRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    timedOut_ = false;
}

bool ConnectionStream::finishRequest() {
    // Bytes past taken_ belong to the next request and stay, even when the flush below fails.
    received_.erase(0, taken_);
    taken_ = 0;
    return flush();
}

bool ConnectionStream::is_readable() const {
    return taken_ < received_.size() || waitFor(socket_, POLLIN, deadline_);
}

bool ConnectionStream::is_writable() const {
    return !broken_;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (taken_ == received_.size() && !receiveMore()) {
        return -1;
    }
    // With 10 bytes received and 4 taken, a read of 100 returns the 6 at hand and leaves the
    // socket alone.
    const size_t count = std::min(size, received_.size() - taken_);
    std::memcpy(ptr, received_.data() + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
}

bool ConnectionStream::receiveMore() {
    // The client may wait for what was gathered so far (an interim "100 Continue").
    if (!flush()) {
        return false;
    }
    for (;;) {
        if (!waitFor(socket_, POLLIN, deadline_)) {
            timedOut_ = Clock::now() >= deadline_;
            return false;
        }
        const size_t had = received_.size();
        // Grows for the largest read, then shrinks to what came: 100 bytes plus 500 received goes
        // to 16,484, then 600. A failed recv counts as 0 and restores the old size.
        received_.resize(had + kReceiveSize);
        const ssize_t got = recv(socket_, received_.data() + had, kReceiveSize, 0);
        received_.resize(had + static_cast<size_t>(std::max<ssize_t>(0, got)));
        if (got > 0) {
            return true;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            return false;
        }
    }
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    if (broken_) {
        return -1;
    }
    gathered_.append(ptr, size);
    if (gathered_.size() >= kMostGathered && !flush()) {
        return -1;
    }
    return static_cast<ssize_t>(size);
}

bool ConnectionStream::flush() {
    size_t sent = 0;
    // Set once for the whole flush, so a client taking a few bytes at a time does not extend the
    // wait with each partial send.
    const auto end = Clock::now() + kWriteTimeout;
    while (!broken_ && sent < gathered_.size()) {
        const ssize_t wrote = send(socket_, gathered_.data() + sent, gathered_.size() - sent, MSG_NOSIGNAL);
        if (wrote > 0) {
            sent += static_cast<size_t>(wrote);
        } else if ((errno != EAGAIN && errno != EINTR) || !waitFor(socket_, POLLOUT, end)) {
            broken_ = true;
        }
    }
    gathered_.clear();
    return !broken_;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    describePeer(socket_, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    describeLocal(socket_, ip, port);
}
