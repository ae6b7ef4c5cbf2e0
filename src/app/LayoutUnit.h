#pragma once

#include "state/CGameData.h"

/// The layout's unit: one point of the screen the game was drawn for, in the window's pixels.
inline float u() {
    return GameData.layoutScale;
}
