// How long the save takes for the calls the game makes every frame or every move.
#include <benchmark/benchmark.h>

#include "FakeHostActivity.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "state/CGameData.h"

namespace {

// The order of the members matters: the host needs the directory's path, and the database is
// opened in the constructor's body, when directory, host and log capture all exist. They are
// destroyed in reverse, the directory last.
struct OpenSave {
    TempDir dir;
    FakeHostActivity host{dir.path()};
    LogCapture quiet;
    SQLiteDatabase database;
    OpenSave() { database.Init(); }
};

void BM_GetVarAsInt(benchmark::State& state) {
    OpenSave save;
    for (auto _ : state) {
        benchmark::DoNotOptimize(save.database.GetVarAsInt("tokens", 5));
    }
}
BENCHMARK(BM_GetVarAsInt);

void BM_SetVarAsInt(benchmark::State& state) {
    OpenSave save;
    int value = 0;
    for (auto _ : state) {
        // The value rises with each call, so no call stores the number that is already there.
        save.database.SetVarAsInt("undos", ++value);
    }
}
BENCHMARK(BM_SetVarAsInt);

void BM_EventQueueRoundTrip(benchmark::State& state) {
    OpenSave save;
    std::string time, type, data;
    int64_t id = 0;
    for (auto _ : state) {
        save.database.AddEvent("level completed", "{\"level\":\"12\",\"score\":\"9000\"}");
        save.database.GetEvent(time, type, data, id);
        // Deletes by the id GetEvent() has just filled in, so the queue does not grow with the
        // iterations.
        save.database.DeleteEvent(id);
    }
}
BENCHMARK(BM_EventQueueRoundTrip);

// The map asks for the countdown every frame.
void BM_TokenCountdown(benchmark::State& state) {
    // Comes before the game data, whose own database is opened while this host and its directory
    // are in place.
    OpenSave save;
    CGameData game;
    game.database->Init();
    game.initGameData();
    game.LoseToken();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.GetTimeRemainingUntilNextToken());
    }
}
BENCHMARK(BM_TokenCountdown);

}  // namespace
