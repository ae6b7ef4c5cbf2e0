// The game server as a reverse proxy or a browser meets it: one event upload after another on
// a kept-alive connection, and the status page of a database filled with demo rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "GameServerProcess.h"
#include "KeptAliveConnection.h"
#include "TempDir.h"

namespace {

int portOf(const std::string& url) {
    return std::stoi(url.substr(url.rfind(':') + 1));
}

void BM_KeptAliveEventUpload(benchmark::State& state) {
    TempDir dir;
    GameServerProcess server({"--db", "sqlite:" + dir.path() + "server.db"});
    if (!server.ok()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    KeptAliveConnection connection(portOf(server.url()));
    int64_t sent = 0;
    for (auto _ : state) {
        if (connection.exchange(KeptAliveConnection::eventUpload("bench", std::to_string(sent++))).empty()) {
            state.SkipWithError("the connection was lost");
            return;
        }
    }
    state.SetItemsProcessed(sent);
}
BENCHMARK(BM_KeptAliveEventUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// The argument is the demo rows (events and as many statistics rows) filled in first.
void BM_StatusPage(benchmark::State& state) {
    TempDir dir;
    const std::string database = "sqlite:" + dir.path() + "server.db";
    const std::string fill = GameServerProcess::binary() + " --db " + database + " --fill-demo " +
                             std::to_string(state.range(0)) + " 2>/dev/null";
    if (std::system(fill.c_str()) != 0) {
        state.SkipWithError("the demo rows could not be stored");
        return;
    }
    GameServerProcess server({"--db", database});
    KeptAliveConnection connection(portOf(server.url()));
    for (auto _ : state) {
        if (connection.exchange("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").rfind("HTTP/1.1 200", 0) != 0) {
            state.SkipWithError("the status page failed");
            return;
        }
    }
}
BENCHMARK(BM_StatusPage)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
