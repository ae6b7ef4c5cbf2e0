#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameStore.h"
#include "Scripts.h"
#include "SqlDatabase.h"

/// A game server's scripts on a SQLite file of their own, with a fixed key and clock, for the
/// whole fuzzing run.
struct FuzzServer {
    static constexpr const char* kRequestKey = "Vk7q2Lx9";
    static constexpr int64_t kNow = 1'700'000'000;

    FuzzServer() {
        std::string error;
        database = openSqlDatabase("sqlite:" + path, error);
        if (!database) {
            std::abort();
        }
        store = std::make_unique<GameStore>(*database, [] { return kNow; });
        scripts = std::make_unique<Scripts>(*store, Scripts::Options{kRequestKey, 600, [] { return kNow; }});
    }
    ~FuzzServer() { unlink(path.c_str()); }

    std::string path = "/tmp/vialora-server-fuzz-" + std::to_string(getpid()) + ".db";
    std::unique_ptr<SqlDatabase> database;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<Scripts> scripts;
};
