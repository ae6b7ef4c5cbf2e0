#pragma once

#include <string>

#include "GameStore.h"

/// The status page at "/": one self-contained HTML page (no scripts, no outside files) with the
/// per-level table of the uploaded statistics (attempts, wins, win rate, median score, star
/// shares), a win-rate plot and an events-per-day plot as inline SVG, the events per day by
/// type, and the test devices.
std::string renderStatusPage(const StatusFigures& figures, const std::string& storageKind);
