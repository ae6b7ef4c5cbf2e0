#include "state/SQLiteDatabase.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "platform/SaveCommits.h"
#include "state/SQLiteStatement.h"
#include "state/StringFormat.h"

namespace {

// One lock for the whole process, however many database objects exist: every statement on the
// shared connection runs under it, and a transaction holds it from its start to its end.
std::recursive_mutex& databaseLock() {
    static std::recursive_mutex lock;
    return lock;
}

using DatabaseLock = std::lock_guard<std::recursive_mutex>;

// What a logged value may show of itself: enough to tell it, never a flood.
constexpr int kLoggedValueLength = 80;

const char* const kCreateVar =
    "CREATE TABLE var (name VARCHAR PRIMARY KEY  NOT NULL  UNIQUE, value VARCHAR);";
const char* const kCreateLevel =
    "CREATE TABLE level (id INTEGER PRIMARY KEY, time INTEGER, stars INTEGER, score INTEGER);";
// "when" is an SQL keyword: unquoted, the statement fails and no statistics could ever be stored.
const char* const kCreateLevelStat =
    "CREATE TABLE level_stat (number INTEGER, time INTEGER, stars INTEGER, score INTEGER, moves INTEGER, "
    "goal1 INTEGER, goal2 INTEGER, goal3 INTEGER, \"when\" INTEGER, version VARCHAR);";
const char* const kCreateEvent = "CREATE TABLE event (time VARCHAR, type VARCHAR, data VARCHAR);";

// The columns the game reads and writes, by table. A table lacking one takes no write and gives
// no read, as if the file were damaged: every save would fail while the player plays on.
struct TableColumns {
    const char* table;
    std::vector<std::string> columns;
};
const TableColumns kTableColumns[] = {
    {"var", {"name", "value"}},
    {"level", {"id", "time", "stars", "score"}},
    {"level_stat",
     {"number", "time", "stars", "score", "moves", "goal1", "goal2", "goal3", "when", "version"}},
    {"event", {"time", "type", "data"}},
};

}  // namespace

SQLiteDatabase::~SQLiteDatabase() {
    DatabaseLock lock(databaseLock());
    sqlite3_close(db_);
}

void SQLiteDatabase::Init() {
    // The connection may be replaced below (a damaged save, a test's second launch): no other
    // thread's statement may run on it meanwhile, or it would run on a closed connection, and a
    // connection closed with a statement still open is never freed.
    DatabaseLock lock(databaseLock());
    damagedSaveKeptAs_.clear();
    const std::string path = OSHelper::getDatabasePath() + "pellwick.db";
    Log::print("%s", path.c_str());
    if (!_Open(path)) {
        return;
    }
    if (const auto damage = _Damage()) {
        // Playing on would log every read and drop every write; the player starts afresh, and the
        // old file stays for whoever can mend it.
        const std::string keptAs = _KeepAside(path);
        if (!keptAs.empty() && _Open(path)) {
            Log::print("Saved progress could not be read (%s); kept as %s, a new save started",
                       damage->c_str(), keptAs.c_str());
            damagedSaveKeptAs_ = keptAs;
        }
        if (!db_) {
            return;
        }
    }
    _CheckTables();
}

bool SQLiteDatabase::IsOpen() const {
    DatabaseLock lock(databaseLock());
    return db_ != nullptr;
}

void SQLiteDatabase::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    DatabaseLock lock(databaseLock());
    if (db_) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }
}

bool SQLiteDatabase::_Open(const std::string& path) {
    sqlite3_close(db_);  // opening again (a test's second launch) replaces the old connection
    db_ = nullptr;
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        Log::print("Unable to open database!");
        Log::print("%s", db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Another process (a second copy of the game, a backup tool) may hold the file for a moment:
    // wait for it rather than fail.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    return true;
}

std::optional<std::string> SQLiteDatabase::_Damage() {
    DatabaseLock lock(databaseLock());
    SQLiteStatement check(db_, "PRAGMA quick_check");
    const int result = check.prepared() ? check.step() : check.errorCode();
    if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) {
        return check.error();
    }
    if (result == SQLITE_ROW && check.text(0) != "ok") {
        return check.text(0);
    }
    return _MissingColumn();
}

std::optional<std::string> SQLiteDatabase::_MissingColumn() {
    for (const TableColumns& expected : kTableColumns) {
        SQLiteStatement info(db_, ("PRAGMA table_info(" + std::string(expected.table) + ")").c_str());
        std::vector<std::string> columns;
        while (info.prepared() && info.step() == SQLITE_ROW) {
            columns.push_back(info.text(1));
        }
        if (columns.empty()) {
            continue;  // a missing table is made afresh; a busy file is not damaged
        }
        for (const std::string& column : expected.columns) {
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
                return "table " + std::string(expected.table) + " has no column " + column;
            }
        }
    }
    return std::nullopt;
}

std::string SQLiteDatabase::_KeepAside(const std::string& path) {
    sqlite3_close(db_);
    db_ = nullptr;
    const std::string stem = path.substr(0, path.size() - std::string(".db").size());
    const std::string stamp = string_format("%lu", static_cast<unsigned long>(clock_->unixSeconds()));
    std::string keptAs = stem + "-damaged-" + stamp + ".db";
    for (int n = 2; std::filesystem::exists(keptAs); ++n) {
        keptAs = stem + "-damaged-" + stamp + "-" + std::to_string(n) + ".db";
    }
    std::error_code error;
    std::filesystem::rename(path, keptAs, error);
    if (error) {
        Log::print("Saved progress could not be read and not be kept aside (%s); nothing is saved",
                   error.message().c_str());
        return "";
    }
    // A journal left beside the file belongs to it: the new save must not take it for its own.
    std::filesystem::rename(path + "-journal", keptAs + "-journal", error);
    return keptAs;
}

void SQLiteDatabase::_CheckTables() {
    if (_TableIsMissing("var") && _CreateTable("var", kCreateVar)) {
        SetVar("database_version", "1.0.0.0");
        SetVarAsInt("tokens", 5);
    }
    if (_TableIsMissing("level")) {
        _CreateTable("level", kCreateLevel);
    }
    if (_TableIsMissing("level_stat")) {
        _CreateTable("level_stat", kCreateLevelStat);
    }
    if (_TableIsMissing("event")) {
        _CreateTable("event", kCreateEvent);
    }
}

bool SQLiteDatabase::_TableIsMissing(const std::string& name) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "SELECT name FROM sqlite_master WHERE name = ?");
    if (!statement.prepared()) {
        return true;
    }
    statement.bind(1, name);
    return statement.stepRead("Error while selecting data. '%s'") != SQLITE_ROW;
}

bool SQLiteDatabase::_CreateTable(const char* name, const char* statement) {
    DatabaseLock lock(databaseLock());
    if (db_ && sqlite3_exec(db_, statement, nullptr, nullptr, nullptr) == SQLITE_OK) {
        SaveCommits::committed();
        return true;
    }
    Log::print("Unable to create table %s: '%s'", name, db_ ? sqlite3_errmsg(db_) : "database is not open");
    return false;
}

void SQLiteDatabase::SetVar(const std::string& name, const std::string& value) {
    _StoreVar(name, value, string_format("var %s = %.*s", name.c_str(), kLoggedValueLength, value.c_str()));
}

void SQLiteDatabase::SetPrivateVar(const std::string& name, const std::string& value) {
    _StoreVar(name, value, string_format("var %s (not logged)", name.c_str()));
}

void SQLiteDatabase::_StoreVar(const std::string& name, const std::string& value, const std::string& what) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "REPLACE INTO var(name, value) VALUES(?, ?)");
    statement.bind(1, name);
    statement.bind(2, value);
    _Write(statement, what, "Error in SetVar: '%s'");
}

void SQLiteDatabase::SetVarAsInt(const std::string& name, int value) {
    SetVar(name, string_format("%d", value));
}

void SQLiteDatabase::SetVarAsTime(const std::string& name, long value) {
    SetVar(name, string_format("%lu", static_cast<unsigned long>(value)));
}

void SQLiteDatabase::SetVarAsFloat(const std::string& name, float value) {
    SetVar(name, string_format("%f", static_cast<double>(value)));
}

void SQLiteDatabase::SetVarAsBool(const std::string& name, bool value) {
    SetVar(name, value ? "true" : "false");
}

SQLiteDatabase::VarRow SQLiteDatabase::_SelectVar(const std::string& name, const char* caller) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "SELECT value FROM var WHERE name = ?");
    VarRow row;
    if (!statement.prepared()) {
        Log::print("Error in %s: '%s'", caller, statement.error().c_str());
        return row;
    }
    statement.bind(1, name);
    const std::string errorFormat = std::string("Error in ") + caller + ": '%s'";
    row.found = statement.stepRead(errorFormat.c_str()) == SQLITE_ROW;
    if (row.found && !statement.isNull(0)) {
        row.value = statement.text(0);
    }
    return row;
}

std::string SQLiteDatabase::GetVar(const std::string& name, const std::string& defaultValue) {
    return _SelectVar(name, "GetVar").value.value_or(defaultValue);
}

int SQLiteDatabase::GetVarAsInt(const std::string& name, int defaultValue) {
    // Read as atoi reads, but a number too large for an int stops at the int's end instead of
    // coming back as anything at all ("99999999999999999999" as -1).
    const long long value =
        std::strtoll(GetVar(name, string_format("%d", defaultValue)).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float SQLiteDatabase::GetVarAsFloat(const std::string& name, float defaultValue) {
    return static_cast<float>(
        std::atof(GetVar(name, string_format("%f", static_cast<double>(defaultValue))).c_str()));
}

long SQLiteDatabase::GetVarAsTime(const std::string& name, long defaultValue) {
    std::istringstream text(GetVar(name, string_format("%lu", static_cast<unsigned long>(defaultValue))));
    long value = 0;
    text >> value;
    return value;
}

bool SQLiteDatabase::GetVarAsBool(const std::string& name, bool defaultValue) {
    const std::string text = GetVar(name, defaultValue ? "true" : "false");
    return !(text.empty() || text == "0" || text == "false");
}

bool SQLiteDatabase::VarExist(const std::string& name) {
    return _SelectVar(name, "VarExist").found;
}

void SQLiteDatabase::VarDelete(const std::string& name) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "DELETE FROM var WHERE name = ?");
    statement.bind(1, name);
    _Write(statement, "var deleted " + name, "%s");
}

void SQLiteDatabase::SetLevelData(int id, int time, int stars, int score) {
    DatabaseLock lock(databaseLock());
    // Keep the best stars and the best score separately; the time is always the latest.
    {
        SQLiteStatement select(db_, "SELECT stars, score FROM level WHERE id = ?");
        if (!select.prepared()) {
            Log::print("Error while selecting data. '%s'", select.error().c_str());
        } else {
            select.bind(1, id);
            const int result = select.stepRead("Error while selecting data. '%s'");
            if (result == SQLITE_ROW) {
                stars = std::max(stars, select.integer(0));
                score = std::max(score, select.integer(1));
            } else if (result != SQLITE_DONE) {
                // The stored best could not be read: writing now might overwrite it with less.
                return;
            }
        }
    }
    SQLiteStatement replace(db_, "REPLACE INTO level(id, time, stars, score) VALUES(?, ?, ?, ?)");
    replace.bind(1, id);
    replace.bind(2, time);
    replace.bind(3, stars);
    replace.bind(4, score);
    _Write(replace, string_format("level %d stars %d score %d", id, stars, score),
           "Error while replacing data. '%s'");
}

bool SQLiteDatabase::GetLevelData(int id, double& time, int& stars, int& score) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "SELECT time, stars, score FROM level WHERE id = ?");
    if (!statement.prepared()) {
        Log::print("Error while selecting data. '%s'", statement.error().c_str());
        return false;
    }
    statement.bind(1, id);
    if (statement.stepRead("Error while selecting data. '%s'") != SQLITE_ROW) {
        return false;
    }
    time = statement.real(0);
    stars = statement.integer(1);
    score = statement.integer(2);
    return true;
}

void SQLiteDatabase::AddLevelStat(int number, int time, int stars, int score) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "INSERT INTO level_stat(number, time, stars, score) VALUES(?, ?, ?, ?)");
    statement.bind(1, number);
    statement.bind(2, time);
    statement.bind(3, stars);
    statement.bind(4, score);
    _Write(statement, string_format("level_stat %d", number), "Error while inserting data. '%s'");
}

void SQLiteDatabase::AddEvent(const std::string& type, const std::string& data) {
    const std::string time = string_format("%lu", static_cast<unsigned long>(clock_->unixSeconds()));
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "INSERT INTO event(time, type, data) VALUES(?, ?, ?)");
    statement.bind(1, time);
    statement.bind(2, type);
    statement.bind(3, data);
    _Write(statement, "event added " + type, "Error while inserting data. '%s'");
}

bool SQLiteDatabase::GetEvent(std::string& time, std::string& type, std::string& data, int64_t& id) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "SELECT rowid, time, type, data FROM event ORDER BY rowid LIMIT 1");
    if (!statement.prepared()) {
        Log::print("Error while selecting data. '%s'", statement.error().c_str());
        return false;
    }
    if (statement.stepRead("Error while selecting data. '%s'") != SQLITE_ROW) {
        return false;
    }
    id = statement.integer64(0);
    if (!statement.isNull(1)) {
        time = statement.text(1);
    }
    if (!statement.isNull(2)) {
        type = statement.text(2);
    }
    if (!statement.isNull(3)) {
        data = statement.text(3);
    }
    return true;
}

void SQLiteDatabase::DeleteEvent(int64_t id) {
    DatabaseLock lock(databaseLock());
    SQLiteStatement statement(db_, "DELETE FROM event WHERE rowid = ?");
    statement.bind(1, id);
    _Write(statement, string_format("event deleted %lld", static_cast<long long>(id)),
           "Error in DeleteEvent: '%s'");
}

void SQLiteDatabase::Transaction(const std::function<void()>& writes) {
    DatabaseLock lock(databaseLock());
    if (transactionDepth_ > 0 || !db_) {
        writes();
        return;
    }
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Busy past the timeout, most likely: none of the writes could be kept either.
        Log::print("Error in Transaction: '%s'", sqlite3_errmsg(db_));
        return;
    }
    transactionDepth_ = 1;
    transactionFailed_ = false;
    writes();
    transactionDepth_ = 0;
    if (!transactionFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        SaveCommits::committed();
        Log::print("Saved");
        return;
    }
    Log::print("Error in Transaction: '%s'; nothing of it is kept", sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::print("Save failed");
}

bool SQLiteDatabase::_Write(SQLiteStatement& statement, const std::string& what, const char* errorFormat) {
    Log::print("Save %s", what.c_str());
    if (statement.step() != SQLITE_DONE) {
        Log::print(errorFormat, statement.error().c_str());
        if (transactionDepth_ > 0) {
            transactionFailed_ = true;
        } else {
            Log::print("Save failed");
        }
        return false;
    }
    if (transactionDepth_ == 0) {
        SaveCommits::committed();
        Log::print("Saved");
    }
    return true;
}
