/*
 * Exercises the save database through its own calls and compares the results with rows read over a
 * second connection and with captured log lines. The `Database` fixture opens a seeded save before
 * each test, while the failure tests lay out their own directory first, because the damage must be
 * there when Init() runs. Later tests call Init() again on the same object to reopen a file
 * changed underneath it. Locks are held by a separate SQLite connection, and transactions are
 * judged by the rows, the log and the commit count together.
 */
#include "state/SQLiteDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <thread>

#include "DatabaseFixture.h"
#include "LogCapture.h"
#include "platform/SaveCommits.h"

namespace {

// Reads the bytes unchanged, so that a kept file can be compared exactly with what was damaged. A
// file that cannot be opened gives an empty string.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The base class's directory and host are constructed before the database, so they exist when
// SetUp() opens the save. The clock is not connected here; a test that needs fixed times calls
// setClock() itself.
class Database : public DatabaseFixture {
protected:
    void SetUp() override { database.Init(); }

    ManualClock clock{1'700'000'000};
    SQLiteDatabase database;
};

TEST_F(Database, FirstLaunchCreatesTheTablesAndSeedsTwoRows) {
    EXPECT_TRUE(database.IsOpen());
    EXPECT_EQ(query("SELECT name, value FROM var ORDER BY name"),
              (std::vector<std::string>{"database_version|1.0.0.0", "tokens|5"}));
    EXPECT_EQ(query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"event", "level", "level_stat", "var"}));
    // SQLite keeps the column list as it was written, so even the double spaces must match.
    EXPECT_EQ(query("SELECT sql FROM sqlite_master WHERE name = 'var'"),
              (std::vector<std::string>{
                  "CREATE TABLE var (name VARCHAR PRIMARY KEY  NOT NULL  UNIQUE, value VARCHAR)"}));
    EXPECT_TRUE(query("SELECT * FROM level UNION ALL SELECT number FROM level_stat").empty());
}

TEST_F(Database, SecondLaunchSeedsNothingEvenWithoutTokens) {
    // This leaves database_version as the only row. Seeding again would bring the tokens back and
    // make the count 2.
    database.VarDelete("tokens");
    SQLiteDatabase again;
    again.Init();
    EXPECT_FALSE(again.VarExist("tokens"));
    EXPECT_EQ(query("SELECT count(*) FROM var"), (std::vector<std::string>{"1"}));
}

TEST_F(Database, TypedValuesRoundTripInTheirTextForms) {
    database.SetVarAsInt("i", -12);
    database.SetVarAsFloat("f", 1.0f);
    database.SetVarAsBool("b", true);
    database.SetVarAsTime("t", 1'700'000'123);
    // Quotes and SQL inside a value must come back as plain text and leave the table in place.
    database.SetVar("s", "it's \"quoted\"; DROP TABLE var;");

    EXPECT_EQ(database.GetVarAsInt("i", 0), -12);
    EXPECT_FLOAT_EQ(database.GetVarAsFloat("f", 0.0f), 1.0f);
    EXPECT_TRUE(database.GetVarAsBool("b", false));
    EXPECT_EQ(database.GetVarAsTime("t", 0), 1'700'000'123);
    EXPECT_EQ(database.GetVar("s", ""), "it's \"quoted\"; DROP TABLE var;");
    // Sorted by name the rows are b, f, t. A float is stored with six decimals and a bool as a
    // word.
    EXPECT_EQ(query("SELECT value FROM var WHERE name IN ('f', 'b', 't') ORDER BY name"),
              (std::vector<std::string>{"true", "1.000000", "1700000123"}));
}

// A text stored in the save and what each typed getter must read from it.
struct StoredText {
    const char* text;
    int asInt;
    float asFloat;
    bool asBool;
    long asTime;
};

// Combines the open database with the parameter, so each text is tried on a fresh save.
class OddTexts : public Database, public ::testing::WithParamInterface<StoredText> {};

TEST_P(OddTexts, ReadAsTheCLibraryReadsThem) {
    database.SetVar("value", GetParam().text);
    // The number defaults of 99 match no expected value, so a getter that fell back to its default
    // would be noticed.
    EXPECT_EQ(database.GetVarAsInt("value", 99), GetParam().asInt);
    EXPECT_FLOAT_EQ(database.GetVarAsFloat("value", 99.0f), GetParam().asFloat);
    EXPECT_EQ(database.GetVarAsBool("value", true), GetParam().asBool);
    EXPECT_EQ(database.GetVarAsTime("value", 99), GetParam().asTime);
}

TEST_F(Database, AnIntTooLargeForAnIntStopsAtItsEnd) {
    const struct {
        const char* text;
        // Values past either end of int are held at that end: 2147483648 is one above INT_MAX and
        // reads as INT_MAX. -2147483648 is INT_MIN itself and fits.
        int read;
    } cases[] = {{"99999999999999999999", INT_MAX},
                 {"-99999999999999999999", INT_MIN},
                 {"2147483648", INT_MAX},
                 {"-2147483648", INT_MIN},
                 {"2147483647", INT_MAX}};
    for (const auto& c : cases) {
        database.SetVar("value", c.text);
        EXPECT_EQ(database.GetVarAsInt("value", 7), c.read) << c.text;
    }
}

// Numbers skip leading spaces and stop at the first character that does not fit, so " 42abc" is 42
// and "2.75" as an int is 2. As a bool, "0", "false" and the empty text are false and the other
// texts here are true, even "abc", whose number is 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, OddTexts,
    ::testing::Values(StoredText{"abc", 0, 0.0f, true, 0}, StoredText{"0", 0, 0.0f, false, 0},
                      StoredText{"false", 0, 0.0f, false, 0}, StoredText{"", 0, 0.0f, false, 0},
                      StoredText{"1", 1, 1.0f, true, 1}, StoredText{"yes", 0, 0.0f, true, 0},
                      StoredText{" 42abc", 42, 42.0f, true, 42}, StoredText{"2.75", 2, 2.75f, true, 2}));

TEST_F(Database, MissingKeysReadAsTheirDefaults) {
    EXPECT_EQ(database.GetVar("missing", "fallback"), "fallback");
    EXPECT_EQ(database.GetVarAsInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(database.GetVarAsFloat("missing", 0.5f), 0.5f);
    EXPECT_TRUE(database.GetVarAsBool("missing", true));
    EXPECT_EQ(database.GetVarAsTime("missing", 1234), 1234);
    EXPECT_FALSE(database.VarExist("missing"));
}

TEST_F(Database, ANullValueReadsAsTheDefaultButExists) {
    // The row is inserted directly over the second connection, since a row holding NULL has to be
    // told apart from a missing row.
    query("INSERT INTO var(name, value) VALUES('nothing', NULL)");
    EXPECT_EQ(database.GetVar("nothing", "fallback"), "fallback");
    EXPECT_TRUE(database.VarExist("nothing"));
}

TEST_F(Database, LevelDataKeepsTheBestStarsAndScoreSeparately) {
    database.SetLevelData(5, 60, 3, 7000);
    // The second result has fewer stars and a higher score, so the stored row mixes the two: 3
    // stars from the first, 9000 points from the second. The time is the second call's 80.
    database.SetLevelData(5, 80, 2, 9000);
    double time = 0;
    int stars = 0;
    int score = 0;
    ASSERT_TRUE(database.GetLevelData(5, time, stars, score));
    EXPECT_EQ(time, 80.0);
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(score, 9000);
}

TEST_F(Database, AMissingLevelLeavesTheOutputsAlone) {
    // Values that no stored level would have, so that an output written despite the failure shows
    // up.
    double time = -1;
    int stars = -1;
    int score = -1;
    EXPECT_FALSE(database.GetLevelData(42, time, stars, score));
    EXPECT_EQ(time, -1);
    EXPECT_EQ(stars, -1);
    EXPECT_EQ(score, -1);
}

TEST_F(Database, LevelStatsAppendARowPerCompletion) {
    database.AddLevelStat(3, 40, 2, 5000);
    database.AddLevelStat(3, 35, 3, 6000);
    // Two completions of the same level give two rows, unlike the level table with its single best
    // result. Moves and version are left NULL.
    EXPECT_EQ(query("SELECT number, time, stars, score, moves, version FROM level_stat"),
              (std::vector<std::string>{"3|40|2|5000|NULL|NULL", "3|35|3|6000|NULL|NULL"}));
}

TEST_F(Database, EventsComeOutOldestFirstAndSameSecondEventsStayDistinct) {
    // The clock stands still between the first two events, so they share a second and only their
    // order of insertion tells them apart.
    database.setClock(&clock);
    database.AddEvent("level completed", "{\"level\":\"1\"}");
    database.AddEvent("level completed", "{\"level\":\"2\"}");
    clock.advance(1);
    database.AddEvent("level failed", "{\"level\":\"3\"}");

    std::vector<std::string> uploaded;
    std::string time, type, data;
    int64_t id = 0;
    while (database.GetEvent(time, type, data, id)) {
        uploaded.push_back(time + " " + type + " " + data);
        // Deleting by id removes just the event that was read, and the loop ends when none is
        // left. Deleting by time would take both events of second 1700000000 at once.
        database.DeleteEvent(id);
    }
    EXPECT_EQ(uploaded, (std::vector<std::string>{"1700000000 level completed {\"level\":\"1\"}",
                                                  "1700000000 level completed {\"level\":\"2\"}",
                                                  "1700000001 level failed {\"level\":\"3\"}"}));
}

TEST_F(Database, AnEmptyQueueLeavesTheOutputsAlone) {
    std::string time = "t", type = "y", data = "d";
    int64_t id = -5;
    EXPECT_FALSE(database.GetEvent(time, type, data, id));
    EXPECT_EQ(time + type + data, "tyd");
    EXPECT_EQ(id, -5);
}

TEST(DatabaseFailures, AnUncreatableDirectoryLogsAndGivesDefaults) {
    TempDir dir;
    std::ofstream(dir.path() + "file") << "x";
    // "file" is a regular file, so no directory can be created below it and the database cannot
    // open.
    FakeHostActivity host(dir.path() + "file/sub/");
    LogCapture log;
    SQLiteDatabase database;
    database.Init();

    EXPECT_FALSE(database.IsOpen());
    EXPECT_TRUE(log.contains("Unable to open database!"));
    database.SetVarAsInt("tokens", 3);
    // The write above was lost, so the read gives its default of 5 and not 3.
    EXPECT_EQ(database.GetVarAsInt("tokens", 5), 5);
    std::string time, type, data;
    int64_t id = 0;
    EXPECT_FALSE(database.GetEvent(time, type, data, id));
    EXPECT_TRUE(log.contains("Error in SetVar: 'database is not open'"));
    EXPECT_TRUE(log.contains("Error in GetVar: 'database is not open'"));
}

// A launch on the save in a folder, at a time of its own, what it logs kept.
struct LaunchOn {
    // The clock is set before Init(), which puts the time in the name of a damaged file it keeps
    // aside.
    explicit LaunchOn(const std::string& folder) : host(folder) {
        database.setClock(&clock);
        database.Init();
    }

    // Members are constructed in this order and destroyed in reverse: the host and the log are
    // there before Init() runs, and the database goes while its clock still exists.
    FakeHostActivity host;
    const ManualClock clock{1'700'000'000};
    LogCapture log;
    SQLiteDatabase database;
};

TEST(DatabaseFailures, AFileThatIsNotADatabaseIsKeptAsideAndANewSaveStarted) {
    TempDir dir;
    const std::string garbage(4096, 'g');
    std::ofstream(dir.path() + "pellwick.db") << garbage;
    LaunchOn launch(dir.path());
    SQLiteDatabase& database = launch.database;
    const LogCapture& log = launch.log;

    const std::string keptAs = dir.path() + "pellwick-damaged-1700000000.db";
    EXPECT_EQ(database.damagedSaveKeptAs(), keptAs);
    EXPECT_EQ(readWhole(keptAs), garbage);
    EXPECT_EQ(database.GetVarAsInt("tokens", 0), 5) << "a new save, seeded";
    database.SetVarAsInt("tokens", 2);
    EXPECT_EQ(database.GetVarAsInt("tokens", 0), 2);
    // The list is compared whole, so the damage is reported once, with the path before it. The
    // lines of the tokens write above are not part of it.
    EXPECT_EQ(log.linesBesideSaves(),
              (std::vector<std::string>{dir.path() + "pellwick.db",
                                        "Saved progress could not be read (file is not a database); "
                                        "kept as " +
                                            keptAs + ", a new save started"}));

    // A second damaged file the same second does not replace the first one kept.
    std::ofstream(dir.path() + "pellwick.db")
        << "more garbage, longer than a header of a hundred bytes" << garbage;
    // Init() on an object already in use opens the file again, and so meets the new garbage.
    database.Init();
    // The name with the plain time is taken by the first file, so the second gets "-2" before its
    // extension.
    EXPECT_EQ(database.damagedSaveKeptAs(), dir.path() + "pellwick-damaged-1700000000-2.db");
    EXPECT_EQ(readWhole(keptAs), garbage);
    // Nothing was damaged this time, so the path remembered from the previous Init() must be
    // cleared.
    database.Init();
    EXPECT_EQ(database.damagedSaveKeptAs(), "") << "the new save is sound";
}

// A sound file whose tables lack a column the game uses would fail every save while the player
// played on: it is damaged as far as the game goes, and kept aside like any other.
TEST(DatabaseFailures, ATableWithoutAColumnTheGameUsesIsKeptAsideAndANewSaveStarted) {
    // Each schema is valid SQL that SQLite opens without complaint; just one needed column is
    // absent, and the message has to name it.
    const struct {
        const char* schema;
        const char* damage;
    } cases[] = {
        {"CREATE TABLE var (name VARCHAR PRIMARY KEY);", "table var has no column value"},
        {"CREATE TABLE level (id INTEGER PRIMARY KEY, time INTEGER, score INTEGER);",
         "table level has no column stars"},
    };
    for (const auto& damaged : cases) {
        TempDir dir;
        sqlite3* other = nullptr;
        // Plain SQLite writes the file and closes it before the launch, so Init() finds it as an
        // existing save.
        sqlite3_open((dir.path() + "pellwick.db").c_str(), &other);
        sqlite3_exec(other, damaged.schema, nullptr, nullptr, nullptr);
        sqlite3_close(other);
        LaunchOn launch(dir.path());
        SQLiteDatabase& database = launch.database;
        const LogCapture& log = launch.log;

        const std::string keptAs = dir.path() + "pellwick-damaged-1700000000.db";
        EXPECT_EQ(database.damagedSaveKeptAs(), keptAs) << damaged.schema;
        EXPECT_TRUE(log.contains(std::string("Saved progress could not be read (") + damaged.damage +
                                 "); kept as " + keptAs + ", a new save started"))
            << damaged.schema;
        // Together these two calls write the level and var tables, the ones that lacked a column,
        // so an old table still in use would log an error.
        database.SetLevelData(3, 1, 2, 500);
        database.SetVarAsInt("tokens", 2);
        EXPECT_EQ(database.GetVarAsInt("tokens", 0), 2) << "the new save takes writes";
        EXPECT_FALSE(log.containsPrefix("Error"));
    }
}

TEST_F(Database, AFileWithDamagedPagesIsKeptAsideNotTakenForAnEmptySave) {
    // 2000 values of 100 bytes make at least 200,000 bytes, about 49 blocks of 4096, so there is
    // plenty of file beyond the blocks left intact below.
    for (int i = 0; i < 2000; ++i) {
        database.SetVar("k" + std::to_string(i), std::string(100, 'x'));
    }
    for (int level = 1; level <= 110; ++level) {
        database.SetLevelData(level, 1, 3, 1000);
    }
    {
        // The stream lives in its own block, so it is flushed and closed before the file is read
        // back.
        std::fstream file(databaseFile(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        const std::string junk(4096, '\xff');
        // Starts at byte 12288, leaving the first three blocks as they were. The file header is
        // intact, so the damage shows only when later pages are read.
        for (std::streamoff page = 3 * 4096; page < size; page += 4096) {
            file.seekp(page);
            file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
    }
    // Taken before Init() moves the file, to prove that the kept copy has the same bytes.
    const std::string damaged = readWhole(databaseFile());
    LogCapture log;
    database.Init();
    EXPECT_TRUE(log.containsPrefix("Saved progress could not be read ("));
    ASSERT_FALSE(database.damagedSaveKeptAs().empty());
    EXPECT_EQ(readWhole(database.damagedSaveKeptAs()), damaged);
    double time = 0;
    int stars = 0;
    int score = 0;
    EXPECT_FALSE(database.GetLevelData(5, time, stars, score));
    EXPECT_EQ(database.GetVar("k1999", "none"), "none");
    EXPECT_EQ(log.linesBesideSaves().size(), 2u) << "the path and the one line, nothing per read";
}

TEST_F(Database, AStatementWaitsForALockAnotherProcessHoldsForAMoment) {
    database.SetVarAsInt("tokens", 4);
    sqlite3* other = nullptr;
    sqlite3_open(databaseFile().c_str(), &other);
    // An exclusive transaction on another connection stands for the other process: until it ends,
    // the game's connection can neither read nor write.
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });

    LogCapture log;
    // Runs while the lock is still held, and must wait out the 300 milliseconds instead of failing
    // at once.
    database.SetVarAsInt("tokens", 1);
    // The thread uses the connection, so it has to finish before the connection is closed.
    holder.join();
    sqlite3_close(other);
    EXPECT_EQ(database.GetVarAsInt("tokens", 5), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Save var tokens = 1", "Saved"}));
}

TEST_F(Database, ATransactionsWritesAreSavedTogetherAndToldOnce) {
    LogCapture log;
    database.Transaction([&] {
        database.SetVarAsInt("tokens", 4);
        database.SetVarAsTime("lost_token_time", 1'700'000'000);
        database.AddLevelStat(3, 20, 2, 900);
    });
    // Each write is announced as it is made, but "Saved" comes once, after all three are
    // committed.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Save var tokens = 4", "Save var lost_token_time = 1700000000",
                                        "Save level_stat 3", "Saved"}));
    EXPECT_EQ(query("SELECT value FROM var WHERE name IN ('tokens', 'lost_token_time') ORDER BY name"),
              (std::vector<std::string>{"1700000000", "4"}));
}

TEST_F(Database, AWriteThatFailsInATransactionTakesTheOthersBackWithIt) {
    database.SetVarAsInt("failedinarow", 3);
    // Without its table the level write below must fail, while the var write before it succeeds by
    // itself.
    query("DROP TABLE level");
    LogCapture log;
    database.Transaction([&] {
        database.SetVarAsInt("failedinarow", 0);
        // The inner transaction is part of the outer one: its failure also undoes the var write
        // made outside it, and the value is 3 again.
        database.Transaction([&] { database.SetLevelData(1, 10, 3, 500); });
    });
    EXPECT_EQ(database.GetVarAsInt("failedinarow", -1), 3);
    EXPECT_EQ(log.lines().back(), "Save failed");
    EXPECT_FALSE(log.contains("Saved"));
}

// The browser copies the save to its storage when this count moves: after every write that is
// in the file, once per transaction, and never for writes that were taken back.
TEST_F(Database, EachCommittedWriteIsCountedOnceAndATakenBackOneNot) {
    // The count is shared by the whole process and other tests move it, so only the difference
    // from here is checked.
    const uint64_t before = SaveCommits::count();
    database.SetVarAsInt("tokens", 4);
    EXPECT_EQ(SaveCommits::count(), before + 1);
    database.Transaction([&] {
        database.SetVarAsInt("tokens", 3);
        database.AddLevelStat(3, 20, 2, 900);
    });
    // One more for the two writes together, not one for each.
    EXPECT_EQ(SaveCommits::count(), before + 2);

    query("DROP TABLE level");
    database.Transaction([&] {
        database.SetVarAsInt("failedinarow", 0);
        database.SetLevelData(1, 10, 3, 500);
    });
    // A write that fails outside a transaction is not counted either.
    database.SetLevelData(2, 10, 3, 500);
    EXPECT_EQ(SaveCommits::count(), before + 2);
}

TEST_F(Database, WritesToALockedFileAreLoggedAndLost) {
    // A short wait makes the locked writes fail quickly, as the lock is held until both have been
    // tried.
    database.setBusyTimeout(20);
    database.SetVarAsInt("tokens", 4);
    sqlite3* other = nullptr;
    sqlite3_open(databaseFile().c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);

    LogCapture log;
    database.SetVarAsInt("tokens", 1);
    // The stored best is read before a result is written, so the lock already stops this call at
    // its SELECT.
    database.SetLevelData(1, 10, 1, 100);
    EXPECT_TRUE(log.contains("Error in SetVar: 'database is locked'"));
    EXPECT_TRUE(log.contains("Error while selecting data. 'database is locked'"))
        << "a level result whose stored best cannot be read is not written";

    // The lock has to go before the read below, which would otherwise give its default of 5. The 4
    // shows that the write of 1 was lost.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(database.GetVarAsInt("tokens", 5), 4);
}

}  // namespace
