#pragma once

#include <cstdint>

#include "GameStore.h"

/// Fills the store with `rows` events and as many statistics rows as players would upload them:
/// a device per 500 rows, levels played more the earlier they come, completed and failed levels
/// with scores in steps of 10 around each level's own mean, attempts and wins growing per device,
/// received over the 30 days before `now`. Committed in transactions of some thousand rows;
/// progress goes to the log. False when a transaction failed.
bool fillDemo(GameStore& store, int64_t rows, int64_t now);
