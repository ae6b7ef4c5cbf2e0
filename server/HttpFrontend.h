#pragma once

#include <memory>
#include <string>

#include "ConnectionLimits.h"
#include "GameStore.h"
#include "Scripts.h"

class RequestMetrics;
class WebFiles;
namespace httplib {
class Server;
}

/// The game server over HTTP: the scripts at "/<script>" (GET reads the query, POST a
/// multipart or urlencoded form), the status page at "/", and for the service's watchers
/// "/healthz" and "/metrics" (Prometheus text), and with a WebFiles the web game under "/play/". Bodies over
/// 1 MiB and fields over 64 KiB are answered 413; requests are not logged (their keys stay out of the log).
/// Slow and greedy clients are held to the connection limits (see GuardedHttpServer).
///
///     HttpFrontend frontend(scripts, store, "sqlite", 64);
///     int port = frontend.bind("127.0.0.1", 0);
///     frontend.serve();  // until stop()
class HttpFrontend {
public:
    /// webGame, when given, is served under "/play/" and must outlive the frontend.
    HttpFrontend(Scripts& scripts, GameStore& store, std::string storageKind, ConnectionLimits limits = {},
                 const WebFiles* webGame = nullptr);
    ~HttpFrontend();

    /// Binds the address; the port (a free one when asked for 0), or -1 when it cannot bind.
    int bind(const std::string& address, int port);
    /// Answers requests until stop(); the requests in flight are finished before it returns.
    bool serve();
    /// Safe from any thread.
    void stop();

    /// Requests answered on one connection before the server closes it.
    static constexpr size_t kRequestsPerConnection = 100'000;

private:
    /// /healthz (200 while the database answers, else 503), /metrics and what it counts.
    void addServiceRoutes(GameStore& store);
    static void answerWithoutDelay(int socket);
    void keepConnections();

    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestMetrics> metrics_;
    int listeningSocket_ = -1;
};
