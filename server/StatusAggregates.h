#pragma once

#include <cstdint>
#include <string>

#include "GameStore.h"
#include "SqlDatabase.h"

/// The status page's figures kept as small tables beside the rows they count: every insert adds
/// to them in its own transaction, so the page reads a few thousand counters however many
/// millions of rows are stored. Medians stay exact: each level keeps how often each score came,
/// and per 1024 points how many scores fell there, so a median reads the coarse counts and the
/// scores of one or two of those ranges.
namespace statusAggregates {

/// SQL of both storages that creates the counter tables when they are missing.
extern const char* const kTables;
/// SQL of both storages that fills the tables from the rows stored before they existed and marks
/// them built. Run in the schema's transaction, only when kBuilt finds no mark.
extern const char* const kBuildFromStoredRows;
/// Counts the marks of built tables (0 or 1).
extern const SqlStatement kBuilt;

/// Counts one newly stored event, received at this Unix time.
void countEvent(SqlSession& session, const std::string& type, int64_t received);
/// Counts one newly stored statistics row.
void countLevelStat(SqlSession& session, const LevelStatRow& row);

/// The per-level and per-day figures (the test devices are not counted here).
void readFigures(SqlSession& session, StatusFigures& figures);

}  // namespace statusAggregates
