#include "GuardedHttpServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "ClientConnection.h"
#include "ConnectionLoop.h"
#include "ConnectionStream.h"
#include "RequestFraming.h"
#include "SocketAddress.h"

namespace {

using Clock = ClientConnection::Clock;

std::string peerAddress(socket_t sock) {
    std::string ip;
    int port = 0;
    describePeer(sock, ip, port);
    return ip;
}

}  // namespace

/// The library's accepting loop hands each new connection here, on its own thread, and calls
/// shutdown() once it stops accepting.
class GuardedHttpServer::AcceptedConnections : public httplib::TaskQueue {
public:
    explicit AcceptedConnections(GuardedHttpServer& server) : server_(server) {}
    void enqueue(std::function<void()> takeConnection) override { takeConnection(); }
    /// Finishes the requests in flight; the waiting connections close.
    void shutdown() override { server_.loop_->stop(); }

private:
    GuardedHttpServer& server_;
};

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits)
    : limits_(limits),
      slots_(limits.connectionsPerAddress),
      loop_(std::make_unique<ConnectionLoop>(limits, [this](std::unique_ptr<ClientConnection> connection) {
          answerRequests(std::move(connection));
      })) {
    // The library announces this in each answer's Keep-Alive header.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count());
    new_task_queue = [this] { return new AcceptedConnections(*this); };
}

GuardedHttpServer::~GuardedHttpServer() = default;

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    std::string address = peerAddress(sock);
    if (!slots_.take(address)) {
        sendClosingAnswer(sock, "429 Too Many Requests");
        shutdown(sock, SHUT_RDWR);
        close(sock);
        return true;
    }
    // Neither the loop nor a worker may block on a client that is late: they wait in poll.
    fcntl(sock, F_SETFL, fcntl(sock, F_GETFL) | O_NONBLOCK);
    loop_->hold(std::make_unique<ClientConnection>(sock, std::move(address), slots_));
    return true;
}

void GuardedHttpServer::answerRequests(std::unique_ptr<ClientConnection> connection) {
    ConnectionStream stream(connection->socket, connection->received);
    do {
        const auto begun = connection->requestBegun ? connection->since : Clock::now();
        stream.startRequest(begun + limits_.requestDeadline);
        const bool last = ++connection->served >= keep_alive_max_count_;
        bool closed = false;
        const bool answered = process_request(stream, last, closed, nullptr);
        // A request cut off at its deadline may still be answered (400), but its connection ends:
        // what follows on it is the rest of that request.
        if (!stream.finishRequest() || !answered || closed || stream.timedOut() ||
            svr_sock_ == INVALID_SOCKET) {
            return;
        }
        connection->since = Clock::now();
        connection->requestBegun = !connection->received.empty();
        // A client may send its next requests without waiting for the answers.
    } while (requestFraming(connection->received, kMostBodyHeld) == Framing::Answerable);
    loop_->hold(std::move(connection));
}
