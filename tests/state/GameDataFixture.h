#pragma once

#include "DatabaseFixture.h"
#include "platform/Clock.h"
#include "state/CGameData.h"

/// A CGameData on a real database in a temporary directory, with a clock the test moves.
class GameDataFixture : public DatabaseFixture {
protected:
    void SetUp() override { launch(); }

    /// Starts the game as a launch does: a fresh CGameData on the same save.
    CGameData& launch() {
        data = std::make_unique<CGameData>();
        data->setClock(&clock);
        data->database->Init();
        data->initGameData();
        return *data;
    }

    static constexpr int64_t kStart = 1'700'000'000;
    ManualClock clock{kStart};
    std::unique_ptr<CGameData> data;
};
