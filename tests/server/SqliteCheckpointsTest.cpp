// The log is copied back into the database file by the checkpoints' own thread, before the
// writer would have to do it itself.
#include "SqliteCheckpoints.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "TempDir.h"

namespace {

constexpr int kPageBytes = 4096;

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST(SqliteCheckpoints, CopyTheLogBackBeforeTheWriterMust) {
    TempDir dir;
    const std::string path = dir.path() + "log.db";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    exec(writer, "PRAGMA page_size=" + std::to_string(kPageBytes) +
                     "; PRAGMA journal_mode=WAL; CREATE TABLE t (data BLOB NOT NULL)");
    const auto fileBytesBefore = std::filesystem::file_size(path);
    {
        const auto checkpoints = SqliteCheckpoints::watch(writer, path);
        ASSERT_NE(checkpoints, nullptr);
        // About one page a row: the log passes the size that starts a checkpoint here and stays
        // below the one where the writer checkpoints itself.
        const int rows = (SqliteCheckpoints::kFrames + SqliteCheckpoints::kWriterFrames) / 2;
        for (int commit = 0; commit < 10; ++commit) {
            exec(writer, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(rows / 10) +
                             ") INSERT INTO t (data) SELECT zeroblob(3000) FROM n");
        }
        const auto copied = static_cast<uintmax_t>(SqliteCheckpoints::kFrames) * kPageBytes;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::filesystem::file_size(path) < fileBytesBefore + copied &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(std::filesystem::file_size(path), fileBytesBefore + copied);
    }
    sqlite3_close(writer);
}

}  // namespace
