/*
 * Runs loadSavedProgress against a real database and checks what it makes of the stored results:
 * open levels, counters and power-ups. A test first writes its rows through data.database, then
 * calls load, and only then reads the fields of data.
 */
#include "screens/SavedProgressLoader.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "FakeHostActivity.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "state/CGameData.h"

namespace {

class SavedProgress : public ::testing::Test {
protected:
    void SetUp() override { data.database->Init(); }

    // The flag is raised first so that a test can see the loader clear it. Joining the thread
    // before returning means the checks never run beside the loader's writes.
    void load() {
        data.loadingInProgress = true;
        std::thread loader([this] { loadSavedProgress(data); });
        loader.join();
    }

    std::set<int> unlockedLevels() {
        std::set<int> unlocked;
        for (const auto& [level, record] : data.GetLevels()) {
            if (!record.locked) {
                unlocked.insert(level);
            }
        }
        return unlocked;
    }

    // Both ends are included: range(1, 24) holds 24 levels.
    static std::set<int> range(int first, int last) {
        std::set<int> levels;
        for (int level = first; level <= last; ++level) {
            levels.insert(level);
        }
        return levels;
    }

    // The order matters: host is built from the path of dir, and since members are destroyed in
    // reverse, data goes first and the directory last.
    TempDir dir;
    FakeHostActivity host{dir.path()};
    LogCapture quiet;
    CGameData data;
};

TEST_F(SavedProgress, AnEmptySaveOpensOnlyTheFirstLevel) {
    load();
    EXPECT_EQ(unlockedLevels(), (std::set<int>{1}));
    EXPECT_EQ(data.highestUnlockedLevel, 1);
    EXPECT_EQ(data.shuffles, 10);
    EXPECT_EQ(data.undos, 10);
    EXPECT_EQ(data.continues, 3);
    EXPECT_FALSE(data.shuffleUnlocked);
    EXPECT_FALSE(data.undoUnlocked);
    EXPECT_FALSE(data.loadingInProgress);
}

TEST_F(SavedProgress, ResultsUpToTwentyThreeOpenTwentyFourLevelsTwoBonusesAndBothPowerUps) {
    for (int level = 1; level <= 23; ++level) {
        // The last argument is the score, so level 23 is read back below as 23000.
        data.database->SetLevelData(level, 30, 2, 1000 * level);
    }
    data.database->SetLevelData(1000, 50, 3, 7777);
    data.database->SetVarAsInt("last_level_played", 23);
    load();

    // Level 24 opens because level 23 has a result. The bonus levels are numbered from 1000, apart
    // from the ordinary ones.
    std::set<int> expected = range(1, 24);
    expected.insert({1000, 1001});
    EXPECT_EQ(unlockedLevels(), expected);
    EXPECT_EQ(data.GetLevel(1000).score, 7777);
    EXPECT_EQ(data.GetLevel(23).score, 23000);
    EXPECT_EQ(data.highestUnlockedLevel, 24);
    EXPECT_EQ(data.lastLevelPlayed, 23);
    EXPECT_TRUE(data.shuffleUnlocked);
    EXPECT_TRUE(data.undoUnlocked);
    // The unlocking is also written back to the database, as the text "true".
    EXPECT_EQ(data.database->GetVar("shuffle_unlocked", ""), "true");
    EXPECT_EQ(data.database->GetVar("undo_unlocked", ""), "true");
}

// With a result for level 15 alone, levels 1 to 16 open and so does one bonus level. Level 14 is
// open although its score is 0.
TEST_F(SavedProgress, ASingleResultOpensEverythingBelowIt) {
    data.database->SetLevelData(15, 30, 1, 500);
    load();
    std::set<int> expected = range(1, 16);
    expected.insert(1000);
    EXPECT_EQ(unlockedLevels(), expected);
    EXPECT_TRUE(data.GetLevel(14).score == 0 && !data.GetLevel(14).locked);
    EXPECT_FALSE(data.shuffleUnlocked) << "only a result of level 11 itself opens the shuffle here";
}

TEST_F(SavedProgress, StoredCountersAreRead) {
    data.database->SetVarAsInt("shuffles", 2);
    // A stored zero has to survive; it must not be mistaken for a missing value and replaced by
    // the starting 10.
    data.database->SetVarAsInt("undos", 0);
    data.database->SetVarAsInt("continues", 7);
    data.database->SetVarAsInt("failedinarow", 4);
    load();
    EXPECT_EQ(data.shuffles, 2);
    EXPECT_EQ(data.undos, 0);
    EXPECT_EQ(data.continues, 7);
    EXPECT_EQ(data.failedInARow, 4);
}

}  // namespace
