/*
 * Rebuilds the in-memory progress from the save database. Stored results go into the level table
 * first, since the highest level found there decides which regular and bonus levels are opened
 * afterwards. Counters and power-up flags are read in between, and a flag at the very end tells
 * waiting code that the data is complete.
 */
#include "screens/SavedProgressLoader.h"

#include <chrono>
#include <thread>

#include "state/CGameData.h"

namespace {

constexpr int kFirstBonusLevel = 1000;

// Changes only the lock, so a time, star count or score already loaded for the level survives.
void unlock(CGameData& data, int level) {
    data.UpdateLevel(level, [](CLevelData& record) { record.locked = false; });
}

// Copies a stored result into the level table, unlocked; false when the level has none.
bool loadResult(CGameData& data, int level) {
    double time = 0.0;
    int stars = 0;
    int score = 0;
    if (!data.database->GetLevelData(level, time, stars, score)) {
        return false;
    }
    data.SetLevel(level, CLevelData{time, stars, score, false});
    return true;
}

}  // namespace

void loadSavedProgress(CGameData& data) {
    SQLiteDatabase& save = *data.database;
    // Ends as the highest level with a result, even when there are holes: results for 1, 2 and 5
    // give 5.
    int last = 0;
    for (int level = 1; level <= data.levelCount; ++level) {
        if (loadResult(data, level)) {
            last = level;
        }
    }

    data.shuffles = save.GetVarAsInt("shuffles", 10);
    data.undos = save.GetVarAsInt("undos", 10);
    data.continues = save.GetVarAsInt("continues", 3);
    data.failedInARow = save.GetVarAsInt("failedinarow", 0);
    data.shuffleUnlocked = save.GetVarAsBool("shuffle_unlocked", false);
    if (!data.GetLevel(11).locked && !data.shuffleUnlocked) {
        data.UnLockShuffle();
    }
    data.undoUnlocked = save.GetVarAsBool("undo_unlocked", false);
    if (!data.GetLevel(21).locked && !data.undoUnlocked) {
        data.UnLockUndo();
    }

    // Opens levels without a result below the highest one; that level itself was opened when its
    // result was loaded.
    for (int level = 1; level < last; ++level) {
        unlock(data, level);
    }
    // One bonus level per ten regular levels, opened by the highest level completed.
    for (int k = 1; k <= data.levelCount / 10; ++k) {
        loadResult(data, kFirstBonusLevel - 1 + k);
    }
    // Whole tens only: a highest level of 37 opens 1000 to 1002, and 9 opens none.
    for (int bonus = kFirstBonusLevel; bonus <= kFirstBonusLevel - 1 + last / 10; ++bonus) {
        unlock(data, bonus);
    }

    data.highestUnlockedLevel = last + 1;
    data.lastLevelPlayed = save.GetVarAsInt("last_level_played", 0);
    // With an empty save the highest level is 0, so level 1 is the one opened.
    unlock(data, 1);
    unlock(data, last + 1);
    // Must stay the last write, because the wait below returns as soon as it sees false.
    data.loadingInProgress = false;
}

// Polls every millisecond and has no timeout, so it must not be called from the loading thread
// itself.
void waitForSavedProgress(const CGameData& data) {
    while (data.loadingInProgress) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
