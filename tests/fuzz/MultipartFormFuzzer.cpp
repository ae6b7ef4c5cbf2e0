// A multipart form body posted to the game server over a loopback socket, as the game sends
// its events: the server's part reader, its field limits and the script behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "FuzzInput.h"
#include "FuzzServer.h"
#include "HttpFrontend.h"

namespace {

constexpr const char* kBoundary = "vialoraFuzzBoundary";

struct ServedFrontend {
    ServedFrontend() : frontend(*server.scripts, *server.store, "sqlite", ConnectionLimits{.workers = 8}) {
        port = frontend.bind("127.0.0.1", 0);
        if (port < 0) {
            std::abort();
        }
        thread = std::thread([this] { frontend.serve(); });
    }
    ~ServedFrontend() {
        frontend.stop();
        thread.join();
    }

    FuzzServer server;
    HttpFrontend frontend;
    int port = -1;
    std::thread thread;
};

/// Sends one whole request and reads the answer until the server closes the connection.
void postWhole(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (size_t sent = 0; sent < request.size();) {
            const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        shutdown(fd, SHUT_WR);
        char buffer[4096];
        while (recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ServedFrontend served;
    const std::string body = fuzzText(data, size);
    postWhole(served.port, std::string("POST /insert-event.php HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
                               "Content-Type: multipart/form-data; boundary=" + kBoundary +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body);
    return 0;
}
