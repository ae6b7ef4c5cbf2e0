/*
 * Keeps running counts per level and per day, so the status figures need no scan of the stored
 * events and level rows. countEvent and countLevelStat turn one row into additions left to
 * addAtCommit; only level_device is read and written at once, because the additions depend on it.
 * kBuildFromStoredRows computes the same counts from rows stored earlier, so its grouping must
 * match those two functions. readFigures puts the tables together and finds each median through
 * the coarse score ranges.
 */
#include "StatusAggregates.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace statusAggregates {

namespace {

// Scores are whole numbers from 0; each range of the coarse counts holds this many.
constexpr int64_t kScoresPerBucket = 1024;

// Every statement needs a name of its own: SqliteSession keeps prepared statements by name, and a
// second one under the same name would run the first one's SQL.
const SqlStatement kLevelDevice = {
    "level_device", "SELECT attempts, wins FROM level_device WHERE number = $1 AND device_id = $2"};
const SqlStatement kInsertLevelDevice = {
    "insert_level_device",
    "INSERT INTO level_device (number, device_id, attempts, wins) VALUES ($1, $2, $3, $4)"};
const SqlStatement kUpdateLevelDevice = {
    "update_level_device",
    "UPDATE level_device SET attempts = $3, wins = $4 WHERE number = $1 AND device_id = $2"};
// In the adding statements the key columns come first and the amounts after them, the order in
// which addAtCommit is given its two lists. The conflict target must be the table's primary key,
// as in kTables.
const SqlStatement kAddLevelTotal = {
    "add_level_total",
    "INSERT INTO level_total (number, attempts, wins, stat_rows) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (number) DO UPDATE SET attempts = level_total.attempts + excluded.attempts, "
    "wins = level_total.wins + excluded.wins, stat_rows = level_total.stat_rows + excluded.stat_rows"};
const SqlStatement kAddLevelStar = {
    "add_level_star",
    "INSERT INTO level_star (number, stars, count) VALUES ($1, $2, $3) "
    "ON CONFLICT (number, stars) DO UPDATE SET count = level_star.count + excluded.count"};
const SqlStatement kAddLevelScore = {
    "add_level_score",
    "INSERT INTO level_score (number, score, count) VALUES ($1, $2, $3) "
    "ON CONFLICT (number, score) DO UPDATE SET count = level_score.count + excluded.count"};
const SqlStatement kAddLevelScoreBucket = {
    "add_level_score_bucket",
    "INSERT INTO level_score_bucket (number, bucket, count) VALUES ($1, $2, $3) "
    "ON CONFLICT (number, bucket) DO UPDATE SET count = level_score_bucket.count + excluded.count"};
const SqlStatement kAddEventDay = {
    "add_event_day",
    "INSERT INTO event_day (day, type, count) VALUES ($1, $2, $3) "
    "ON CONFLICT (day, type) DO UPDATE SET count = event_day.count + excluded.count"};

const SqlStatement kLevelTotals = {
    "level_totals", "SELECT number, attempts, wins, stat_rows FROM level_total ORDER BY number"};
const SqlStatement kLevelStars = {"level_stars", "SELECT number, stars, count FROM level_star"};
// The order matters: scoreAtRank walks the ranges from the lowest score up.
const SqlStatement kLevelScoreBuckets = {
    "level_score_buckets", "SELECT number, bucket, count FROM level_score_bucket ORDER BY number, bucket"};
// The upper bound is excluded, so a score on a boundary belongs to one range only.
const SqlStatement kLevelScoresBetween = {
    "level_scores_between",
    "SELECT score, count FROM level_score WHERE number = $1 AND score >= $2 AND score < $3 ORDER BY score"};
const SqlStatement kEventDays = {"event_days", "SELECT day, type, count FROM event_day ORDER BY day, type"};

// Throws on text that does not start with a number, which includes the empty text SqliteSession
// gives for NULL, and on overflow. Inside a transaction the exception rolls it back.
int64_t number(const std::string& text) {
    return std::stoll(text);
}

/// The counts of one level's score ranges, in order of the range.
using Buckets = std::vector<std::pair<int64_t, int64_t>>;

/// The score at this rank (from 0) among the level's rows.
int64_t scoreAtRank(SqlSession& session, const std::string& level, const Buckets& buckets, int64_t rank) {
    // Whole ranges are skipped by their counts, so the exact scores of only one are read. With 3
    // rows in range 0 and 5 in range 2, rank 4 passes the first and becomes rank 1 within scores
    // 2,048 to 3,071.
    for (const auto& [bucket, count] : buckets) {
        if (rank >= count) {
            rank -= count;
            continue;
        }
        const std::string low = std::to_string(bucket * kScoresPerBucket);
        const std::string high = std::to_string((bucket + 1) * kScoresPerBucket);
        // The same walk over single scores: if 2,100 occurs once and 2,500 four times, rank 1
        // passes 2,100, becomes 0 and gives 2,500.
        for (const auto& row : session.run(kLevelScoresBetween, {level, low, high}).rows) {
            if (rank < number(row[1])) {
                return number(row[0]);
            }
            rank -= number(row[1]);
        }
        break;
    }
    // Reached when the rank lies beyond the counted rows, or when the exact scores hold fewer rows
    // than their range's count.
    return 0;
}

// Takes the middle row, or the mean of the middle two: 5 rows use rank 2 alone, 4 rows use ranks 1
// and 2. Scores of 101 and 104 give 102.5. A level without rows gets 0.
double medianScore(SqlSession& session, int level, const Buckets& buckets) {
    int64_t rows = 0;
    for (const auto& bucket : buckets) {
        rows += bucket.second;
    }
    if (rows == 0) {
        return 0.0;
    }
    const std::string name = std::to_string(level);
    const int64_t lower = scoreAtRank(session, name, buckets, (rows - 1) / 2);
    const int64_t upper = rows % 2 ? lower : scoreAtRank(session, name, buckets, rows / 2);
    return (static_cast<double>(lower) + static_cast<double>(upper)) / 2.0;
}

}  // namespace

// Gives "0" until kBuildFromStoredRows adds its row; createSchema compares that text to decide
// whether to build.
const SqlStatement kBuilt = {"aggregates_built", "SELECT COUNT(*) FROM aggregates_built"};

// BIGINT reads as a whole number to SQLite as well.
const char* const kTables = R"(
CREATE TABLE IF NOT EXISTS level_device (
    number INTEGER NOT NULL, device_id TEXT NOT NULL, attempts BIGINT NOT NULL, wins BIGINT NOT NULL,
    PRIMARY KEY (number, device_id));
CREATE TABLE IF NOT EXISTS level_total (
    number INTEGER PRIMARY KEY, attempts BIGINT NOT NULL, wins BIGINT NOT NULL, stat_rows BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS level_star (
    number INTEGER NOT NULL, stars INTEGER NOT NULL, count BIGINT NOT NULL, PRIMARY KEY (number, stars));
CREATE TABLE IF NOT EXISTS level_score (
    number INTEGER NOT NULL, score INTEGER NOT NULL, count BIGINT NOT NULL, PRIMARY KEY (number, score));
CREATE TABLE IF NOT EXISTS level_score_bucket (
    number INTEGER NOT NULL, bucket INTEGER NOT NULL, count BIGINT NOT NULL, PRIMARY KEY (number, bucket));
CREATE TABLE IF NOT EXISTS event_day (
    day BIGINT NOT NULL, type TEXT NOT NULL, count BIGINT NOT NULL, PRIMARY KEY (day, type));
CREATE TABLE IF NOT EXISTS aggregates_built (id INTEGER PRIMARY KEY);
)";

// Meant for empty tables, in one transaction with the marker row at the end: these are plain
// inserts, and a second run would fail on a primary key. A level's attempts are summed over each
// device's highest: rows of 3 and 5 from one device and 2 from another give 7, not 10. The 1024
// must equal kScoresPerBucket and the 86400 the divisor in countEvent, or old and new rows would
// be counted in different groups.
const char* const kBuildFromStoredRows = R"(
INSERT INTO level_device (number, device_id, attempts, wins)
    SELECT number, device_id, MAX(attempts), MAX(wins) FROM level_stat
    GROUP BY number, device_id;
INSERT INTO level_total (number, attempts, wins, stat_rows)
    SELECT number, SUM(a), SUM(w), SUM(n) FROM (SELECT number, MAX(attempts) AS a, MAX(wins) AS w,
        COUNT(*) AS n FROM level_stat GROUP BY number, device_id) per_device GROUP BY number;
INSERT INTO level_star (number, stars, count)
    SELECT number, stars, COUNT(*) FROM level_stat
    GROUP BY number, stars;
INSERT INTO level_score (number, score, count)
    SELECT number, score, COUNT(*) FROM level_stat
    GROUP BY number, score;
INSERT INTO level_score_bucket (number, bucket, count)
    SELECT number, score / 1024, COUNT(*) FROM level_stat
    GROUP BY number, score / 1024;
INSERT INTO event_day (day, type, count)
    SELECT received / 86400, type, COUNT(*) FROM event
    GROUP BY received / 86400, type;
INSERT INTO aggregates_built (id) VALUES (1);
)";

void countEvent(SqlSession& session, const std::string& type, int64_t received) {
    // Whole division numbers the days: 86,399 seconds is still day 0, 86,400 is day 1.
    session.addAtCommit(kAddEventDay, {std::to_string(received / 86400), type}, {1});
}

void countLevelStat(SqlSession& session, const LevelStatRow& row) {
    // Attempts and wins are counters of the device: a level's figure is the sum over devices of
    // each one's highest, so only the growth of a device's highest is added.
    int64_t attempts = number(row.attempts), wins = number(row.wins);
    // Read and written straight away, not at commit, so a second row of the same device in one
    // transaction is compared with the first.
    const SqlResult seen = session.run(kLevelDevice, {row.number, row.deviceId});
    // A device's first row on a level counts in full.
    int64_t addedAttempts = attempts, addedWins = wins;
    if (seen.rows.empty()) {
        session.run(kInsertLevelDevice, {row.number, row.deviceId, row.attempts, row.wins});
    } else {
        const int64_t seenAttempts = number(seen.rows[0][0]), seenWins = number(seen.rows[0][1]);
        // With 5 attempts and 2 wins seen, a row of 7 and 1 adds 2 and 0, and the device is stored
        // with 7 and 2. A row that arrives late with lower counters takes nothing away.
        addedAttempts = std::max<int64_t>(0, attempts - seenAttempts);
        addedWins = std::max<int64_t>(0, wins - seenWins);
        // The update sets both columns, so the one that did not grow must be written with its old
        // highest.
        attempts = std::max(attempts, seenAttempts);
        wins = std::max(wins, seenWins);
        if (addedAttempts > 0 || addedWins > 0) {
            session.run(kUpdateLevelDevice,
                        {row.number, row.deviceId, std::to_string(attempts), std::to_string(wins)});
        }
    }
    // The final 1 counts the row itself even when neither counter grew. Stars and scores below
    // likewise count rows, not devices.
    session.addAtCommit(kAddLevelTotal, {row.number}, {addedAttempts, addedWins, 1});
    session.addAtCommit(kAddLevelStar, {row.number, row.stars}, {1});
    session.addAtCommit(kAddLevelScore, {row.number, row.score}, {1});
    session.addAtCommit(kAddLevelScoreBucket,
                        {row.number, std::to_string(number(row.score) / kScoresPerBucket)}, {1});
}

// Appends to the vectors in figures without clearing them. The tables are read by separate
// statements, so they agree with one another only within one transaction, such as
// SqliteDatabase::read provides.
void readFigures(SqlSession& session, StatusFigures& figures) {
    // Ordered by level number, which is the order the levels are handed out in.
    std::map<int, LevelFigures> levels;
    for (const auto& row : session.run(kLevelTotals, {}).rows) {
        LevelFigures& level = levels[static_cast<int>(number(row[0]))];
        level.number = static_cast<int>(number(row[0]));
        level.attempts = number(row[1]);
        level.wins = number(row[2]);
        level.rows = number(row[3]);
    }
    for (const auto& row : session.run(kLevelStars, {}).rows) {
        // Keeps the index within 0 to 3; a stored 5 is added to the count for 3, hence the
        // addition rather than an assignment.
        const int64_t stars = std::clamp<int64_t>(number(row[1]), 0, 3);
        levels[static_cast<int>(number(row[0]))].stars[static_cast<size_t>(stars)] += number(row[2]);
    }
    std::map<int, Buckets> buckets;
    for (const auto& row : session.run(kLevelScoreBuckets, {}).rows) {
        buckets[static_cast<int>(number(row[0]))].emplace_back(number(row[1]), number(row[2]));
    }
    for (auto& [levelNumber, level] : levels) {
        // A level found only among the stars was created by the lookup above and has no number
        // until here.
        level.number = levelNumber;
        // A level without score ranges gets an empty list from this lookup, and so a median of 0.
        level.medianScore = medianScore(session, levelNumber, buckets[levelNumber]);
        figures.levels.push_back(level);
    }
    for (const auto& row : session.run(kEventDays, {}).rows) {
        figures.eventsPerDay.push_back({number(row[0]), row[1], number(row[2])});
    }
}

}  // namespace statusAggregates
