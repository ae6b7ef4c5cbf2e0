#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "AddressSlots.h"
#include "ConnectionLimits.h"

struct ClientConnection;
class ConnectionLoop;

/// The library's server with connections of our own, so a slow or greedy client cannot hold
/// the workers: connections wait for their requests in one loop and take a worker only while a
/// request sent whole is answered (see ConnectionLoop), every request has a whole-request deadline, idle
/// kept-alive connections end, and an address past its connection cap is answered 429 and closed at once.
///
///     GuardedHttpServer server(limits);
///     server.Get("/", handler);  // as with httplib::Server
class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits);
    ~GuardedHttpServer() override;

private:
    class AcceptedConnections;

    /// Takes a connection the library accepted into the loop, or refuses it past its address's cap.
    bool process_and_close_socket(socket_t sock) override;
    /// Answers the requests the connection holds whole, then gives it back to the loop.
    void answerRequests(std::unique_ptr<ClientConnection> connection);

    const ConnectionLimits limits_;
    AddressSlots slots_;
    std::unique_ptr<ConnectionLoop> loop_;
};
