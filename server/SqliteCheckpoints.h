#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

/// Copies the write-ahead log back into the database file on a connection and thread of its own,
/// so the one writer never spends its time on it: after a commit leaves kFrames or more in the
/// log, this thread runs a passive checkpoint (it never waits for the writer, nor the writer
/// for it). Should it fall far behind, the writer checkpoints itself, as SQLite does by default,
/// so the log stays bounded.
class SqliteCheckpoints {
public:
    /// Frames in the log that start a checkpoint (SQLite's own default).
    static constexpr int kFrames = 1000;
    /// Frames at which the writer checkpoints itself.
    static constexpr int kWriterFrames = 2 * kFrames;

    /// Watches `writer`'s commits; null when the file cannot be opened a second time (the writer
    /// then keeps SQLite's automatic checkpoint).
    static std::unique_ptr<SqliteCheckpoints> watch(sqlite3* writer, const std::string& path);
    /// Stops watching; a checkpoint under way finishes first. Call before the writer closes.
    ~SqliteCheckpoints();

    SqliteCheckpoints(const SqliteCheckpoints&) = delete;
    SqliteCheckpoints& operator=(const SqliteCheckpoints&) = delete;

private:
    SqliteCheckpoints(sqlite3* writer, sqlite3* own);
    static int afterCommit(void* self, sqlite3* writer, const char* database, int frames);
    void checkpointLoop();

    sqlite3* writer_;
    sqlite3* own_;
    std::mutex mutex_;
    std::condition_variable wanted_;
    bool pending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
