#pragma once

/// The stored result and lock state of one level.
struct CLevelData {
    double time = 0.0;   ///< Play time of the latest completion, seconds.
    int stars = 0;       ///< Best star count.
    int score = 0;       ///< Best score.
    bool locked = true;  ///< The level cannot be started.
};
