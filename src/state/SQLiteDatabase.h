#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"

struct sqlite3;

/// The game's local database "pellwick.db" in the user-files directory: the name/value table,
/// the best result of each level, the level statistics and the queue of events to upload.
///
/// Callable from any thread: one process-wide lock is held for each statement. Failures are
/// logged and answered with the caller's default or false; nothing throws.
///
///     database.Init();
///     int tokens = database.GetVarAsInt("tokens", 5);
class SQLiteStatement;

class SQLiteDatabase {
public:
    SQLiteDatabase() = default;
    virtual ~SQLiteDatabase();

    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    /// The clock that stamps queued events (the system clock unless replaced; not owned).
    void setClock(const Clock* clock) { clock_ = clock; }

    /// Opens (creates) the file and creates missing tables. Logs "Unable to open database!" on
    /// failure. A file that is damaged (not a database, failing SQLite's quick check, or a table
    /// without a column the game uses) is renamed aside, never overwritten, and a new save is
    /// started in its place.
    void Init();
    bool IsOpen() const;
    /// Where the last Init kept a damaged save aside; empty when the save was sound.
    const std::string& damagedSaveKeptAs() const { return damagedSaveKeptAs_; }

    /// How long a statement waits for a lock another process holds on the file before it fails
    /// (5 s unless changed).
    void setBusyTimeout(int milliseconds);

    /// Runs `writes` (calls of this object's methods) as one transaction: every write in it is
    /// kept, or none. Other threads' statements wait until it ends; a transaction begun inside
    /// one joins it.
    ///
    ///     database.Transaction([&] { database.SetVarAsInt("tokens", 4); database.SetVarAsTime(...); });
    void Transaction(const std::function<void()>& writes);

    // Every write logs "Save <what>" before it and "Saved" once it is on disk (at the end of its
    // transaction), or "Save failed": whenever the process stops, its log tells what the file holds.

    // Name/value table.
    void SetVar(const std::string& name, const std::string& value);
    /// SetVar for a value the log must never show (a device's secret): only its name is logged.
    void SetPrivateVar(const std::string& name, const std::string& value);
    void SetVarAsInt(const std::string& name, int value);
    void SetVarAsTime(const std::string& name, long value);
    void SetVarAsFloat(const std::string& name, float value);
    void SetVarAsBool(const std::string& name, bool value);
    std::string GetVar(const std::string& name, const std::string& defaultValue);
    int GetVarAsInt(const std::string& name, int defaultValue);
    float GetVarAsFloat(const std::string& name, float defaultValue);
    long GetVarAsTime(const std::string& name, long defaultValue);
    bool GetVarAsBool(const std::string& name, bool defaultValue);
    bool VarExist(const std::string& name);
    void VarDelete(const std::string& name);

    // Levels: the best result per level and one statistics row per completion.
    void SetLevelData(int id, int time, int stars, int score);
    bool GetLevelData(int id, double& time, int& stars, int& score);
    void AddLevelStat(int number, int time, int stars, int score);

    // Event queue, oldest first. An event is identified by its row id, so two events queued in
    // the same second stay distinct.
    void AddEvent(const std::string& type, const std::string& data);
    bool GetEvent(std::string& time, std::string& type, std::string& data, int64_t& id);
    void DeleteEvent(int64_t id);

private:
    struct VarRow {
        bool found = false;
        std::optional<std::string> value;  ///< Empty for a NULL value.
    };

    /// Reads one row of the name/value table; a statement that cannot be prepared is logged
    /// as "Error in <caller>: '...'".
    VarRow _SelectVar(const std::string& name, const char* caller);
    bool _Open(const std::string& path);
    /// SQLite's complaint when the open file is damaged; nothing when it is sound or only busy.
    std::optional<std::string> _Damage();
    /// A table of the save without a column the game uses, named; nothing when all are there.
    std::optional<std::string> _MissingColumn();
    /// Renames the damaged file (and its journal) aside; the new name, or empty when it failed.
    std::string _KeepAside(const std::string& path);
    /// Steps one write statement, logging it as above; false when it failed.
    void _StoreVar(const std::string& name, const std::string& value, const std::string& what);
    bool _Write(SQLiteStatement& statement, const std::string& what, const char* errorFormat);
    void _CheckTables();
    bool _TableIsMissing(const std::string& name);
    bool _CreateTable(const char* name, const char* statement);

    sqlite3* db_ = nullptr;
    const Clock* clock_ = &Clock::system();
    int busyTimeoutMs_ = 5000;
    std::string damagedSaveKeptAs_;
    // Guarded by the database lock.
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
};
