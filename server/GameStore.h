#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AccountStore.h"
#include "GroupCommit.h"
#include "SqlDatabase.h"

/// One uploaded event; numbers arrive checked, as the decimal text the game sent.
struct EventRow {
    std::string deviceId, version, time, type, data;
};

/// One uploaded statistics row of a completed level.
struct LevelStatRow {
    std::string deviceId, version, number, time, stars, score, attempts, wins;
};

/// A player's stored user-data document and its hash ("" when nothing is stored).
struct StoredDocument {
    std::string hash;
    std::string data;
};

/// A pending notification for one recipient.
struct PendingNotification {
    int64_t entryId = 0;
    int64_t fromId = 0;
    std::string login, type, firstName;
};

/// The figures of the status page.
struct LevelFigures {
    int number = 0;
    int64_t attempts = 0;  ///< Summed over devices: each device's highest attempt counter.
    int64_t wins = 0;
    int64_t rows = 0;
    double medianScore = 0.0;
    std::array<int64_t, 4> stars{};  ///< Rows with 0, 1, 2 and 3 stars.
};
struct DayFigures {
    int64_t day = 0;  ///< Days since 1970-01-01 (UTC) of the server's receipt.
    std::string type;
    int64_t count = 0;
};
struct TestDeviceRow {
    std::string deviceId;
    int64_t firstSeen = 0, lastSeen = 0;
};
struct StatusFigures {
    std::vector<LevelFigures> levels;
    std::vector<DayFigures> eventsPerDay;
    std::vector<TestDeviceRow> testDevices;
};

/// What the game's scripts store and read, over either database. Every write is committed with
/// the others that arrived together (group commit) before it returns; reads never wait for
/// them. A failure is logged by the database and answered with false or nothing.
class GameStore {
public:
    enum class Update { Stored, Conflict, Failed };

    GameStore(SqlDatabase& database, std::function<int64_t()> now)
        : database_(database), writer_(database), now_(std::move(now)), accounts_(database_, writer_, now_) {}

    /// Players' accounts, written through the same group commit.
    AccountStore& accounts() { return accounts_; }

    bool insertEvent(const EventRow& row);
    bool insertLevelStat(const LevelStatRow& row);
    /// Stores many rows in one transaction, each received at its own Unix time (filling a
    /// database for a benchmark; the requests' writes go through insertEvent and insertLevelStat).
    bool insertReceived(const std::vector<std::pair<EventRow, int64_t>>& events,
                        const std::vector<std::pair<LevelStatRow, int64_t>>& levelStats);
    bool upsertTestDevice(const std::string& deviceId);
    bool upsertPlayer(const std::string& login, const std::string& firstName, const std::string& lastName);

    /// The player's document; an unknown player has an empty one.
    std::optional<StoredDocument> document(const std::string& login);
    /// Stores the document when the stored hash still is expectedHash ("" = nothing stored),
    /// in one statement, so two writers never both win.
    Update updateDocument(const std::string& login, const std::string& level, const std::string& data,
                          const std::string& hash, const std::string& expectedHash);

    std::optional<std::vector<PendingNotification>> pendingNotifications(const std::string& login);
    /// One pending entry of this type from the sender to each recipient (an unknown sender is
    /// created with empty names).
    bool insertNotifications(const std::string& fromLogin, const std::string& type,
                             const std::vector<std::string>& toLogins);
    /// Marks the recipient's pending entries (sender id, type) accepted; each accepted token
    /// request sends a token back from the recipient to the asker.
    bool acceptNotifications(const std::string& toLogin,
                             const std::vector<std::pair<int64_t, std::string>>& entries);

    std::optional<StatusFigures> statusFigures();
    /// True when the database answers a query (the service's health check).
    bool answers();

private:
    /// An event's row as the table stores it, and how the status page's counters count it.
    struct StoredEvent {
        StoredEvent(const EventRow& row, int64_t received);
        std::vector<std::string> values;
        std::function<void(SqlSession&, bool)> counted;
    };

    /// The row and the status page's counters of it.
    static void storeEvent(SqlSession& session, const StoredEvent& event);
    static void storeLevelStat(SqlSession& session, const LevelStatRow& row, int64_t received);

    SqlDatabase& database_;
    GroupCommit writer_;
    std::function<int64_t()> now_;
    AccountStore accounts_;
};
