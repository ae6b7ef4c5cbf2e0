/*
 * Serves HTTP on a loopback port from one background thread. serve() accepts a connection,
 * answer() reads a request, passes it to the handler and sends the reply, and the connection is
 * closed before the next is accepted. The handler runs on that thread, so data it shares with the
 * test needs synchronizing.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname then tells which one it chose.
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Reads the head and, when a Content-Length is given, the body.
LocalHttpServer::Request readRequest(int connection) {
    std::string data;
    char chunk[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (true) {
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const auto lengthAt = data.find("Content-Length: ");
            // A missing header gives npos, the largest value, so the comparison fails and no body
            // is expected. It also ignores a match inside the body. 16 is the length of
            // "Content-Length: ".
            wanted = lengthAt < headEnd ? std::strtoul(data.c_str() + lengthAt + 16, nullptr, 10) : 0;
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) {
            break;
        }
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0) {
            // A connection that breaks off yields an empty request, which answer() still passes to
            // the handler.
            return {};
        }
        data.append(chunk, static_cast<size_t>(got));
    }
    LocalHttpServer::Request request;
    // "POST /a?b=1 HTTP/1.1" gives the method POST and the target /a?b=1.
    const auto space = data.find(' ');
    request.method = data.substr(0, space);
    request.target = data.substr(space + 1, data.find(' ', space + 1) - space - 1);
    request.body = data.substr(headEnd + 4, wanted);
    return request;
}

}  // namespace

// Members are set up in the order of their declaration, so thread_ must stay last: serve() uses
// the others as soon as it starts.
LocalHttpServer::LocalHttpServer(Handler handler)
    : handler_(std::move(handler)), listener_(listenOnLoopback(port_)), thread_([this] { serve(); }) {}

LocalHttpServer::~LocalHttpServer() {
    // The thread has to end before the listener is closed, since it polls that descriptor until it
    // sees the flag.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string LocalHttpServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

// The port was free a moment ago, so connecting to it is refused unless another program takes it
// meanwhile.
int LocalHttpServer::closedPort() {
    int port = 0;
    close(listenOnLoopback(port));
    return port;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // Wakes every 20 ms to look at stopping_; a blocking accept would hold up the destructor
        // until some client connected.
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            answer(connection);
            close(connection);
        }
    }
}

void LocalHttpServer::answer(int connection) {
    const Request request = readRequest(connection);
    const Reply reply = handler_(request);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    // Sleeping in short steps lets the destructor cut a long delay short; the reply is still sent.
    while (std::chrono::steady_clock::now() < until && !stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string response = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " Status\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply.body;
    // A client with a time limit may have left during the delay, and MSG_NOSIGNAL keeps that from
    // raising SIGPIPE.
    send(connection, response.data(), response.size(), MSG_NOSIGNAL);
}
