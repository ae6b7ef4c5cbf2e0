#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ConnectionLimits.h"

/// The library's server with each connection's loop of our own, so a slow or greedy client
/// cannot hold the workers: every request has a whole-request deadline, idle kept-alive
/// connections end, and an address past its connection cap is answered 429 and closed at once.
///
///     GuardedHttpServer server(limits);
///     server.Get("/", handler);  // as with httplib::Server
class GuardedHttpServer : public httplib::Server {
public:
    explicit GuardedHttpServer(ConnectionLimits limits);
    ~GuardedHttpServer() override;

private:
    bool process_and_close_socket(socket_t sock) override;
    void serveRequests(socket_t sock);
    bool takeSlot(const std::string& address);
    void releaseSlot(const std::string& address);

    const ConnectionLimits limits_;
    std::mutex mutex_;
    std::map<std::string, size_t> connectionsByAddress_;  // guarded by mutex_
};
