#pragma once

#include <string>
#include <vector>

#include "LevelBalance.h"
#include "LevelDescription.h"
#include "TargetBand.h"

/// One measured level, as the report lists it.
struct BalanceRow {
    int number = 0;
    LevelDescription description;
    LevelStats stats;
    TargetBand band{0, 0, 0};

    bool inBand() const { return stats.measured && band.contains(stats.greedyWinPercent()); }
};

/// "Level 12" or "Bonus 3".
std::string levelLabel(int number);

/// The per-level table, in markdown.
std::string balanceTable(const std::vector<BalanceRow>& rows);

/// Win-rate ranges per decade and for the bonus levels, and the levels outside their band.
std::string curveSummary(const std::vector<BalanceRow>& rows);

/// The difficulty curve: greedy and random win rates by level over the target band.
std::string difficultySvg(const std::vector<BalanceRow>& rows);

/// The whole REPORT.md; `command` is the line that regenerates it.
std::string balanceReport(const std::vector<BalanceRow>& rows, const BalanceOptions& options,
                          const std::string& command, const std::string& plotFile);

/// One JSON object a line per level, for scripts that tune the levels.
std::string balanceJson(const std::vector<BalanceRow>& rows);
