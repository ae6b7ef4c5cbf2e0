// Worker threads (loading, results, sync, event upload) use the save and the level table while
// the main thread does too: nothing may race, and no write may be lost.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "GameDataFixture.h"

namespace {

class StateConcurrency : public GameDataFixture {};

// Each thread writes under names and numbers of its own, so no write can hide another and the
// final row counts are exact.
TEST_F(StateConcurrency, ManyThreadsWritingAndReadingTheDatabaseLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kWritesEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWritesEach; ++i) {
                const std::string key = "t" + std::to_string(t) + "_" + std::to_string(i);
                data->database->SetVarAsInt(key, i);
                // The fallback -1 is a value no thread writes, so a missing row cannot pass for a
                // stored one.
                EXPECT_EQ(data->database->GetVarAsInt(key, -1), i);
                // Thread 3 uses levels 300 to 324. The ranges stay apart as long as kWritesEach is
                // at most 100.
                data->database->SetLevelData(t * 100 + i, i, 1, i);
                data->database->AddEvent("level completed", key);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The 8 threads add 8 * 25 = 200 variables; the 2 stands for rows in the table that the
    // threads did not write.
    EXPECT_EQ(query("SELECT count(*) FROM var"),
              (std::vector<std::string>{std::to_string(2 + kThreads * kWritesEach)}));
    EXPECT_EQ(query("SELECT count(*) FROM level"),
              (std::vector<std::string>{std::to_string(kThreads * kWritesEach)}));
    EXPECT_EQ(query("SELECT count(*) FROM event"),
              (std::vector<std::string>{std::to_string(kThreads * kWritesEach)}));
}

TEST_F(StateConcurrency, TheLevelTableIsNeverSeenHalfChanged) {
    constexpr int kLevels = 110;
    std::thread loader([&] {
        for (int round = 0; round < 20; ++round) {
            for (int level = 1; level <= kLevels; ++level) {
                // Score and stars get the same number within one callback, so a reader that finds
                // them different has caught a record in the middle of its change.
                data->UpdateLevel(level, [&](CLevelData& record) {
                    record.locked = false;
                    record.score = round;
                    record.stars = round;
                });
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        for (const auto& [level, record] : data->GetLevels()) {
            ASSERT_EQ(record.score, record.stars) << "level " << level;
        }
        // Walks through levels 1 to 110 and starts again: i = 109 gives 110, i = 110 gives 1. The
        // result is dropped, as the call matters just for running beside the loader.
        data->GetLevel(1 + i % kLevels);
    }
    loader.join();
    EXPECT_EQ(data->GetLevels().size(), static_cast<size_t>(kLevels));
}

TEST_F(StateConcurrency, TheSaveOpenedAgainWhileTheUploadReadsItStaysSound) {
    // A launch opens the save (and replaces the connection when the file was damaged) while the
    // last launch's event upload may still be reading it.
    std::atomic<bool> reopening{true};
    std::thread upload([&] {
        std::string time, type, eventData;
        int64_t id = 0;
        for (int i = 0; reopening; ++i) {
            data->database->AddEvent("level started", std::to_string(i));
            if (data->database->IsOpen()) {
                data->database->GetEvent(time, type, eventData, id);
            }
        }
    });
    for (int i = 0; i < 50; ++i) {
        data->database->Init();
    }
    // Cleared after the last Init(), so the upload thread keeps working through all 50 reopenings;
    // without it the join below would never return.
    reopening = false;
    upload.join();
    EXPECT_EQ(query("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

}  // namespace
