// The SQLite write path alone, without HTTP: many request threads storing events through one
// GameStore (group commit, WAL, synchronous=FULL), as the kept-alive event uploads do. The
// argument is the cores the whole process may use (the first ones of its allowed set), so the
// writer's cost per event shows on one core and on two.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameStore.h"
#include "SqlDatabase.h"
#include "TempDir.h"

namespace {

constexpr int kSubmitters = 256;
constexpr int kEventsPerSubmitter = 40;

/// Keeps the process on its first `cores` allowed cores while it lives (threads started meanwhile
/// inherit it), then gives the whole set back.
class CoresLimit {
public:
    explicit CoresLimit(int cores) {
        sched_getaffinity(0, sizeof(allowed_), &allowed_);
        cpu_set_t limited;
        CPU_ZERO(&limited);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (CPU_ISSET(cpu, &allowed_)) {
                CPU_SET(cpu, &limited);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof(limited), &limited);
    }
    ~CoresLimit() { sched_setaffinity(0, sizeof(allowed_), &allowed_); }

private:
    cpu_set_t allowed_;
};

/// Seconds of CPU all the process's threads used so far.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// An event as the game uploads a completed level (see tools/wrk/insert-event.lua).
EventRow levelEvent(int submitter, int64_t counter) {
    return {"bench-" + std::to_string(submitter) + "-7f3c9a2e", "1.4.2", std::to_string(std::time(nullptr)),
            "level completed",
            "{\"number\":\"" + std::to_string(counter % 110 + 1) + "\",\"score\":\"" +
                std::to_string(2000 + counter % 5000) +
                "\",\"stars\":\"2\",\"n\":" + std::to_string(counter) + "}\n"};
}

void BM_SqliteEventWrites(benchmark::State& state) {
    const CoresLimit cores(static_cast<int>(state.range(0)));
    TempDir dir;
    std::string error;
    auto database = openSqlDatabase("sqlite:" + dir.path() + "server.db", error);
    if (!database) {
        state.SkipWithError(error.c_str());
        return;
    }
    GameStore store(*database, [] { return static_cast<int64_t>(std::time(nullptr)); });
    std::atomic<int64_t> failed{0};
    int64_t round = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        std::vector<std::thread> submitters;
        for (int submitter = 0; submitter < kSubmitters; ++submitter) {
            submitters.emplace_back([&, submitter] {
                for (int i = 0; i < kEventsPerSubmitter; ++i) {
                    if (!store.insertEvent(levelEvent(submitter, round * kEventsPerSubmitter + i))) {
                        ++failed;
                    }
                }
            });
        }
        for (std::thread& submitter : submitters) {
            submitter.join();
        }
        ++round;
    }
    const double cpuSeconds = processCpuSeconds() - cpuBefore;
    if (failed > 0) {
        state.SkipWithError("an event was not stored");
        return;
    }
    const int64_t events = round * kSubmitters * kEventsPerSubmitter;
    state.SetItemsProcessed(events);
    state.counters["time_per_event"] = benchmark::Counter(
        static_cast<double>(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Every thread's CPU (request threads, writer, checkpoints) per event, in microseconds: steadier
    // than the rate, which also follows the disk's sync time.
    state.counters["cpu_us_per_event"] = cpuSeconds * 1e6 / static_cast<double>(events);
}
BENCHMARK(BM_SqliteEventWrites)
    ->ArgName("cores")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
