// vialora-server: the reference game server (see serverUsage()).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <thread>

#include "DemoFill.h"
#include "GameStore.h"
#include "HttpFrontend.h"
#include "Scripts.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SqlDatabase.h"
#include "WebFiles.h"

namespace {

int64_t unixNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string urlOf(const std::string& address, int port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port) + "/";
}

// The same set is blocked in main and waited for by the signal thread.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

// Exits with 2 for bad options, 1 when a later step or serving fails, and 0 otherwise. The locals
// are declared in order of dependency, so the frontend is destroyed before the scripts, store and
// database it works on.
int main(int argc, char** argv) {
    std::string error;
    const auto options = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc),
                                            std::getenv("VIALORA_SERVER_REQUEST_KEY"), error);
    if (!options) {
        std::fprintf(stderr, "vialora-server: %s\n\n%s", error.c_str(), serverUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(serverUsage(), stdout);
        return 0;
    }

    // Every thread started from here on leaves the stop signals to the one that waits for them.
    const sigset_t signals = stopSignals();
    // New threads inherit this mask, so it is set before the database opens. Left unblocked, a
    // stop signal's default action would end the process before sigwait could take it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const auto database = openSqlDatabase(options->database, error);
    if (!database) {
        serverLog("%s", error.c_str());
        return 1;
    }
    GameStore store(*database, unixNow);
    // Filling is a run of its own: the process ends here without listening.
    if (options->fillDemo > 0) {
        return fillDemo(store, options->fillDemo, unixNow()) ? 0 : 1;
    }
    // Declared at this level because the frontend gets a pointer into it; without a web folder it
    // stays empty and that pointer is null.
    std::optional<WebFiles> webGame;
    if (!options->webFolder.empty()) {
        webGame = WebFiles::open(options->webFolder, options->webCrossOriginIsolation, error);
        if (!webGame) {
            serverLog("%s", error.c_str());
            return 1;
        }
    }
    Scripts scripts(store, {options->requestKey, options->timeWindowSeconds, unixNow, options->accountsOnly});
    HttpFrontend frontend(scripts, store, database->kind(), options->connections,
                          webGame ? &*webGame : nullptr);
    const int port = frontend.bind(options->bindAddress, options->port);
    if (port < 0) {
        serverLog("cannot listen on %s port %d", options->bindAddress.c_str(), options->port);
        return 1;
    }

    // Started only after the last early return: leaving main with an unjoined std::thread would
    // terminate the process.
    std::thread signalWaiter([&frontend, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        frontend.stop();
    });
    std::printf("listening on %s\n", urlOf(options->bindAddress, port).c_str());
    // Stdout is buffered when it is a pipe, so without the flush a reader might not see the
    // address while the server runs.
    std::fflush(stdout);
    const bool served = frontend.serve();
    // When serving ended on its own, the waiting thread is woken the way a signal would.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    // The thread uses frontend by reference, so it must end before frontend is destroyed.
    signalWaiter.join();
    serverLog("stopped");
    return served ? 0 : 1;
}
