#include "GuardedHttpServer.h"

#include "WorkerPool.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// A connection waiting for its next request looks this often whether the server is stopping.
constexpr std::chrono::milliseconds kStopCheckInterval{50};
constexpr std::chrono::milliseconds kWriteTimeout{5'000};

/// Waits until the socket is ready for `events` or the time is up; true when it is ready.
bool waitFor(socket_t sock, short events, std::chrono::milliseconds timeout) {
    pollfd ready{sock, events, 0};
    const int waitMs = static_cast<int>(std::max<int64_t>(0, timeout.count()));
    return poll(&ready, 1, waitMs) > 0;
}

std::chrono::milliseconds untilTime(Clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
}

/// The text form of an address and its port.
void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

std::string peerAddress(socket_t sock) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    std::string ip;
    int port = 0;
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        describe(address, ip, port);
    }
    return ip;
}

/// One connection's socket, each read failing once the request's deadline has passed.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(socket_t sock) : sock_(sock) {}

    void startRequest(std::chrono::milliseconds deadline) { deadline_ = Clock::now() + deadline; }

    /// True once a read of the current request found its deadline passed.
    bool timedOut() const { return timedOut_; }

    bool is_readable() const override { return waitFor(sock_, POLLIN, untilTime(deadline_)); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, kWriteTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (!is_readable()) {
            timedOut_ = true;
            return -1;
        }
        return recv(sock_, ptr, size, 0);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            describe(address, ip, port);
        }
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            describe(address, ip, port);
        }
    }

    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    Clock::time_point deadline_ = Clock::now();
    bool timedOut_ = false;
};

void answerTooManyConnections(socket_t sock) {
    static const std::string kAnswer =
        "HTTP/1.1 429 Too Many Requests\r\nContent-Type: application/json\r\nContent-Length: 11\r\n"
        "Connection: close\r\n\r\n{\"error\":1}";
    send(sock, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits) : limits_(limits) {
    // The library announces this in each answer's Keep-Alive header.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count());
    // A kept-alive connection holds its worker until it closes or idles out, so the pool grows
    // to as many as the connections the server serves at once.
    const size_t workers = std::max<size_t>(1, limits_.workers);
    new_task_queue = [workers] { return new WorkerPool(workers); };
}

GuardedHttpServer::~GuardedHttpServer() = default;

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    const std::string address = peerAddress(sock);
    if (takeSlot(address)) {
        serveRequests(sock);
        releaseSlot(address);
    } else {
        answerTooManyConnections(sock);
    }
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return true;
}

void GuardedHttpServer::serveRequests(socket_t sock) {
    DeadlineStream stream(sock);
    for (size_t served = 0; served < keep_alive_max_count_; ++served) {
        const auto idleEnd = Clock::now() + limits_.idleTimeout;
        bool arrived = false;
        while (!arrived && svr_sock_ != INVALID_SOCKET && Clock::now() < idleEnd) {
            arrived = waitFor(sock, POLLIN, std::min(kStopCheckInterval, untilTime(idleEnd)));
        }
        if (!arrived || svr_sock_ == INVALID_SOCKET) {
            return;
        }
        stream.startRequest(limits_.requestDeadline);
        const bool last = served + 1 == keep_alive_max_count_;
        bool closed = false;
        // A request cut off at its deadline may still be answered (400), but its connection ends:
        // what follows on it is the rest of that request.
        if (!process_request(stream, last, closed, nullptr) || closed || stream.timedOut()) {
            return;
        }
    }
}

bool GuardedHttpServer::takeSlot(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t& held = connectionsByAddress_[address];
    if (limits_.connectionsPerAddress != 0 && held >= limits_.connectionsPerAddress) {
        return false;
    }
    ++held;
    return true;
}

void GuardedHttpServer::releaseSlot(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--connectionsByAddress_[address] == 0) {
        connectionsByAddress_.erase(address);
    }
}
