/*
 * Keeps players, their documents, notifications, events and level statistics in SQL tables.
 * Request writes go through writer_, which runs each as a callback inside a shared transaction and
 * returns once it is committed; reads, the bulk load and the health check go to database_
 * directly. A write's callback may run twice, so times are taken before it is queued and results
 * are assigned, not added up. Events and level statistics also update the status page's counters,
 * in the session that stores the row.
 */
#include "GameStore.h"

#include "RowsInsert.h"
#include "StatusAggregates.h"

namespace {

// The key the once-only rule keeps an event under (device id, time, type, data) comes back for
// each row stored.
const RowsInsert kInsertEvents("insert_events",
                               "INSERT INTO event (device_id, version, time, type, data, received) VALUES", 6,
                               "ON CONFLICT DO NOTHING", "device_id, time, type, data", {0, 2, 3, 4});
const SqlStatement kPing = {"ping", "SELECT 1"};
const SqlStatement kInsertLevelStat = {
    "insert_level_stat",
    "INSERT INTO level_stat (device_id, version, number, time, stars, score, attempts, wins, received) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"};
// $2 fills both times on the first insert; a later one moves last_seen only, so first_seen stays
// as it was.
const SqlStatement kUpsertTestDevice = {
    "upsert_test_device",
    "INSERT INTO test_device (device_id, first_seen, last_seen) VALUES ($1, $2, $2) "
    "ON CONFLICT (device_id) DO UPDATE SET last_seen = excluded.last_seen"};
// For a known login only the two names are overwritten; the row's id, level and document are left
// alone.
const SqlStatement kUpsertPlayer = {
    "upsert_player",
    "INSERT INTO player (login, first_name, last_name) VALUES ($1, $2, $3) "
    "ON CONFLICT (login) DO UPDATE SET first_name = excluded.first_name, last_name = excluded.last_name"};
// Leaves a known player's names untouched, unlike kUpsertPlayer. As the insert is skipped for a
// known login, the id is fetched by a statement of its own, kPlayerId.
const SqlStatement kEnsurePlayer = {"ensure_player",
                                    "INSERT INTO player (login) VALUES ($1) ON CONFLICT (login) DO NOTHING"};
const SqlStatement kPlayerId = {"player_id", "SELECT id FROM player WHERE login = $1"};
const SqlStatement kPlayerLogin = {"player_login", "SELECT login FROM player WHERE id = $1"};
const SqlStatement kDocument = {"document", "SELECT data_hash, data FROM player WHERE login = $1"};
// Both writes of the compare-and-set are single statements: the row is locked and the stored
// hash checked in the same step, whichever process or thread comes second changes nothing.
const SqlStatement kStoreFirstDocument = {
    "store_first_document",
    "INSERT INTO player (login, level, data, data_hash) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (login) DO UPDATE SET level = excluded.level, data = excluded.data, "
    "data_hash = excluded.data_hash WHERE player.data_hash = ''"};
// A login without a row matches nothing, just as a changed hash does, so both are reported as a
// conflict.
const SqlStatement kReplaceDocument = {
    "replace_document",
    "UPDATE player SET level = $2, data = $3, data_hash = $4 WHERE login = $1 AND data_hash = $5"};
// The sender is found by player id and the recipient by login. pendingNotifications() reads these
// columns by position, so their order must stay in step with it.
const SqlStatement kPendingNotifications = {
    "pending_notifications",
    "SELECT n.id, p.id, p.login, n.type, p.first_name FROM notification n "
    "JOIN player p ON p.id = n.from_player WHERE n.to_login = $1 AND n.accepted = 0 ORDER BY n.id"};
const SqlStatement kInsertNotification = {
    "insert_notification",
    "INSERT INTO notification (from_player, to_login, type, created) VALUES ($1, $2, $3, $4)"};
// The accepted = 0 condition makes a repeated acceptance change no rows; acceptNotifications()
// relies on that count to send a token only once.
const SqlStatement kAcceptNotifications = {"accept_notifications",
                                           "UPDATE notification SET accepted = 1 WHERE to_login = $1 AND "
                                           "from_player = $2 AND type = $3 AND accepted = 0"};
const SqlStatement kTestDevices = {
    "test_devices", "SELECT device_id, first_seen, last_seen FROM test_device ORDER BY device_id"};

int64_t number(const std::string& text) {
    return std::stoll(text);
}

/// The player's id, creating a player with empty names when the login is new.
std::string playerId(SqlSession& session, const std::string& login) {
    session.run(kEnsurePlayer, {login});
    // The insert before it ensures there is a row to read, whether the player is new or known.
    // Both run in the caller's session, so a rollback also undoes the new player.
    return session.run(kPlayerId, {login}).rows.at(0).at(0);
}

}  // namespace

bool GameStore::insertEvent(const EventRow& row) {
    // The row's values are made here, on the request's thread, not by the one writer.
    const StoredEvent event(row, now_());
    return writer_.write([&](SqlSession& session) { storeEvent(session, event); });
}

bool GameStore::insertLevelStat(const LevelStatRow& row) {
    // Read before queueing, so the row carries the time of its request, not that of the commit,
    // and a second run stores the same time.
    const int64_t received = now_();
    return writer_.write([&](SqlSession& session) { storeLevelStat(session, row, received); });
}

bool GameStore::insertReceived(const std::vector<std::pair<EventRow, int64_t>>& events,
                               const std::vector<std::pair<LevelStatRow, int64_t>>& levelStats) {
    // Bypasses writer_: all the rows form a transaction of their own, with no other requests'
    // writes in it.
    return database_.transact([&](SqlSession& session) {
        for (const auto& [row, received] : events) {
            storeEvent(session, StoredEvent(row, received));
        }
        for (const auto& [row, received] : levelStats) {
            storeLevelStat(session, row, received);
        }
    });
}

// The values stand in the column order of kInsertEvents, whose key positions 0, 2, 3 and 4 pick
// device id, time, type and data; reordering them would change what counts as a duplicate. The
// callback holds its own copies of type and received because it is called later, at commit, and
// counts nothing when the row was already there.
GameStore::StoredEvent::StoredEvent(const EventRow& row, int64_t received)
    : values{row.deviceId, row.version, row.time, row.type, row.data, std::to_string(received)},
      counted([type = row.type, received](SqlSession& atCommit, bool stored) {
          if (stored) {
              statusAggregates::countEvent(atCommit, type, received);
          }
      }) {}

void GameStore::storeEvent(SqlSession& session, const StoredEvent& event) {
    // An event sent again is stored, and counted, once.
    session.insertAtCommit(kInsertEvents, event.values, event.counted);
}

// Unlike an event, the row is inserted at once and counted without a check for duplicates. Both
// steps share the session, so a rollback takes the row and its counts back together.
void GameStore::storeLevelStat(SqlSession& session, const LevelStatRow& row, int64_t received) {
    session.run(kInsertLevelStat, {row.deviceId, row.version, row.number, row.time, row.stars, row.score,
                                   row.attempts, row.wins, std::to_string(received)});
    statusAggregates::countLevelStat(session, row);
}

bool GameStore::upsertTestDevice(const std::string& deviceId) {
    const std::string seen = std::to_string(now_());
    return writer_.write([&](SqlSession& session) { session.run(kUpsertTestDevice, {deviceId, seen}); });
}

bool GameStore::upsertPlayer(const std::string& login, const std::string& firstName,
                             const std::string& lastName) {
    return writer_.write([&](SqlSession& session) {
        session.run(kUpsertPlayer, {login, firstName, lastName});
    });
}

std::optional<StoredDocument> GameStore::document(const std::string& login) {
    StoredDocument stored;
    // A player without a row yields an empty document, which is a successful read; nothing is
    // returned only when the read itself failed.
    const bool read = database_.read([&](SqlSession& session) {
        const SqlResult result = session.run(kDocument, {login});
        stored =
            result.rows.empty() ? StoredDocument{} : StoredDocument{result.rows[0][0], result.rows[0][1]};
    });
    return read ? std::optional<StoredDocument>(stored) : std::nullopt;
}

GameStore::Update GameStore::updateDocument(const std::string& login, const std::string& level,
                                            const std::string& data, const std::string& hash,
                                            const std::string& expectedHash) {
    int64_t changed = 0;
    const bool ran = writer_.write([&](SqlSession& session) {
        // An empty expectedHash picks the insert that may also create the player, any other the
        // plain update. If two requests both expect "h1" and the first stores "h2", the second
        // finds no row with "h1", changes 0 rows and gets Conflict.
        changed = expectedHash.empty()
                      ? session.run(kStoreFirstDocument, {login, level, data, hash}).changedRows
                      : session.run(kReplaceDocument, {login, level, data, hash, expectedHash}).changedRows;
    });
    // Checked before changed, which may still hold the count of a run that was rolled back.
    if (!ran) {
        return Update::Failed;
    }
    return changed == 1 ? Update::Stored : Update::Conflict;
}

std::optional<std::vector<PendingNotification>> GameStore::pendingNotifications(const std::string& login) {
    std::vector<PendingNotification> pending;
    const bool read = database_.read([&](SqlSession& session) {
        // Emptied first, so that running the work again could not list a notification twice.
        pending.clear();
        for (const auto& row : session.run(kPendingNotifications, {login}).rows) {
            pending.push_back({number(row[0]), number(row[1]), row[2], row[3], row[4]});
        }
    });
    return read ? std::optional(pending) : std::nullopt;
}

bool GameStore::insertNotifications(const std::string& fromLogin, const std::string& type,
                                    const std::vector<std::string>& toLogins) {
    const std::string created = std::to_string(now_());
    return writer_.write([&](SqlSession& session) {
        // Looked up once for all recipients and in the same transaction as their entries. With no
        // recipients the sender's player row is still created.
        const std::string from = playerId(session, fromLogin);
        for (const std::string& to : toLogins) {
            session.run(kInsertNotification, {from, to, type, created});
        }
    });
}

bool GameStore::acceptNotifications(const std::string& toLogin,
                                    const std::vector<std::pair<int64_t, std::string>>& entries) {
    const std::string created = std::to_string(now_());
    return writer_.write([&](SqlSession& session) {
        for (const auto& [fromId, type] : entries) {
            const std::string from = std::to_string(fromId);
            const int64_t accepted = session.run(kAcceptNotifications, {toLogin, from, type}).changedRows;
            const SqlResult asker = session.run(kPlayerLogin, {from});
            // The count, not the request, decides: an entry accepted earlier gives 0 and sends
            // nothing, and two pending requests from one asker give 2 but send one token. An id
            // without a player has no login to send to. The token commits together with the
            // acceptance, so neither is stored alone.
            if (accepted > 0 && type == "tokenRequest" && !asker.rows.empty()) {
                session.run(kInsertNotification,
                            {playerId(session, toLogin), asker.rows[0][0], "tokenSent", created});
            }
        }
    });
}

bool GameStore::answers() {
    // Goes to the database directly, so the check does not queue behind the writes waiting in
    // writer_.
    return database_.transact([](SqlSession& session) { session.run(kPing, {}); });
}

std::optional<StatusFigures> GameStore::statusFigures() {
    StatusFigures figures;
    const bool read = database_.read([&](SqlSession& session) {
        // Starts from empty figures, since the device rows below are appended. Counters and
        // devices are read in one session.
        figures = StatusFigures{};
        statusAggregates::readFigures(session, figures);
        for (const auto& row : session.run(kTestDevices, {}).rows) {
            figures.testDevices.push_back({row[0], number(row[1]), number(row[2])});
        }
    });
    return read ? std::optional(figures) : std::nullopt;
}
