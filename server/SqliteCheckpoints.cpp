/*
 * Moves write-ahead log checkpoints from the committing thread to a background one. The hook set
 * on the writer looks at the log's frame count after a commit; from kFrames it sets pending_ and
 * wakes the loop, which checkpoints on its own connection, and from kWriterFrames it checkpoints
 * on the spot. The flags pending_ and stopping_ are shared between the threads and change only
 * under mutex_.
 */
#include "SqliteCheckpoints.h"

#include <sqlite3.h>

#include "ServerLog.h"

std::unique_ptr<SqliteCheckpoints> SqliteCheckpoints::watch(sqlite3* writer, const std::string& path) {
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        serverLog("storage: checkpoints stay on the writer: %s", own ? sqlite3_errmsg(own) : "out of memory");
        // A failed open can still hand back a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(own);
        return nullptr;
    }
    return std::unique_ptr<SqliteCheckpoints>(new SqliteCheckpoints(writer, own));
}

SqliteCheckpoints::SqliteCheckpoints(sqlite3* writer, sqlite3* own) : writer_(writer), own_(own) {
    // A checkpoint waits for nothing: whatever a reader or the writer holds is left for the next.
    sqlite3_busy_timeout(own_, 0);
    thread_ = std::thread([this] { checkpointLoop(); });
    // The hook replaces SQLite's automatic checkpoint on the writer.
    sqlite3_wal_hook(writer_, &SqliteCheckpoints::afterCommit, this);
}

SqliteCheckpoints::~SqliteCheckpoints() {
    // Setting an automatic checkpoint replaces the hook, so no later commit calls into this object
    // while it is torn down.
    sqlite3_wal_autocheckpoint(writer_, kFrames);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_one();
    thread_.join();
    sqlite3_close(own_);
}

int SqliteCheckpoints::afterCommit(void* self, sqlite3* writer, const char* database, int frames) {
    auto& checkpoints = *static_cast<SqliteCheckpoints*>(self);
    if (frames >= kWriterFrames) {
        // Commits came faster than this thread could copy them back: the writer catches up once.
        sqlite3_wal_checkpoint_v2(writer, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kFrames) {
        {
            std::lock_guard<std::mutex> lock(checkpoints.mutex_);
            checkpoints.pending_ = true;
        }
        checkpoints.wanted_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteCheckpoints::checkpointLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wanted_.wait(lock, [&] { return stopping_ || pending_; });
        if (stopping_) {
            return;
        }
        // Cleared before the checkpoint runs, so a commit during it can set the flag again and get
        // another pass.
        pending_ = false;
        lock.unlock();
        const int result =
            sqlite3_wal_checkpoint_v2(own_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            serverLog("storage: checkpoint failed: %s", sqlite3_errmsg(own_));
        }
        lock.lock();
    }
}
