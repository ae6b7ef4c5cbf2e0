#pragma once

#include "board/CCCellDataArray.h"

/// One snapshot of the undo history: the level-run counters and the whole board array.
struct CCBoardState {
    int score = 0;
    int collected[100] = {};
    int secondsLeft = -1;
    int timeLimit = -1;
    double elapsed = 0.0;
    int movesLeft = -1;
    int poisonsAdded = 0;
    bool poisonPending = false;
    CCCellDataArray cells;
};
