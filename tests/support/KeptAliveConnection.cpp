/*
 * Speaks HTTP over one raw socket, so a test decides when requests go out and when answers are
 * read. send() writes without reading; answer() gathers bytes in pending_ until a whole head and
 * body are there, takes them out and leaves the rest for the next call. Several requests can
 * therefore be sent together and their answers fetched one by one.
 */
#include "KeptAliveConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "LoopbackConnection.h"

namespace {

/// The value of Content-Length in the answer's head, 0 when it has none.
size_t contentLength(const std::string& head) {
    // The leading line break ties the match to the start of a header line. Header names ignore
    // case, so the search runs on a lowered copy, whose positions hold for the original too.
    const std::string name = "\r\ncontent-length:";
    std::string lower = head;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t found = lower.find(name);
    return found == std::string::npos ? 0 : std::strtoul(head.c_str() + found + name.size(), nullptr, 10);
}

std::string part(const std::string& name, const std::string& value) {
    return "--KA\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

}  // namespace

KeptAliveConnection::KeptAliveConnection(int port) : socket_(connectToLocalServer(port)) {}

KeptAliveConnection::~KeptAliveConnection() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

std::string KeptAliveConnection::exchange(const std::string& request) {
    return send(request) ? answer() : "";
}

bool KeptAliveConnection::send(const std::string& requests) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // test program. A partial write counts as failure.
    return socket_ >= 0 && ::send(socket_, requests.data(), requests.size(), MSG_NOSIGNAL) ==
                               static_cast<ssize_t>(requests.size());
}

std::string KeptAliveConnection::answer() {
    char buffer[4096];
    size_t headEnd = std::string::npos;
    // Checked again after each read: with the head ending at byte 80 and a length of 5, it needs
    // 80 + 4 + 5 = 89 bytes.
    while ((headEnd = pending_.find("\r\n\r\n")) == std::string::npos ||
           pending_.size() < headEnd + 4 + contentLength(pending_.substr(0, headEnd))) {
        const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return "";
        }
        pending_.append(buffer, static_cast<size_t>(got));
    }
    const size_t end = headEnd + 4 + contentLength(pending_.substr(0, headEnd));
    const std::string answer =
        pending_.substr(0, pending_.find("\r\n")) + "\n" + pending_.substr(headEnd + 4, end - headEnd - 4);
    pending_.erase(0, end);
    return answer;
}

std::string KeptAliveConnection::eventUpload(const std::string& deviceId, const std::string& data) {
    // The body is built first because the head has to state its exact size.
    const std::string body = part("data", data) + part("device_id", deviceId) + part("time", "1700000000") +
                             part("type", "level completed") + part("version", "1") + "--KA--\r\n";
    return "POST /insert-event.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
           "boundary=KA\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}
