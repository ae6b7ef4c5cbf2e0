#pragma once

#include <string>

#include "SimOptions.h"

/// Plays the given swaps on one game and prints the boards (JSON lines with --json).
int runMoves(const SimOptions& options, const std::string& levelText);

/// Plays many games with a bot and prints the summary (one JSON object with --json).
int runGames(const SimOptions& options, const std::string& levelText);
