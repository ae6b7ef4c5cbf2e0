/*
 * Works out the room a level needs in either orientation and the one scale that fits it into a
 * window, the tighter direction deciding.
 */
#include "level/LevelViewRoom.h"

#include <algorithm>

Size LevelViewRoom::neededFor(bool landscape) const {
    const float around = board + 2 * margin;
    if (landscape) {
        return {board + 2 * (strip.width + margin / 2), around};
    }
    return {around, board + 2 * (strip.height + margin / 2)};
}

float LevelViewRoom::viewScaleFor(Size window) const {
    const Size needed = neededFor(window.width > window.height);
    // Without this an empty room would divide by zero and an empty window would scale the level to
    // nothing.
    if (needed.width <= 0 || needed.height <= 0 || window.width <= 0 || window.height <= 0) {
        return 1.0f;
    }
    return std::min(window.width / needed.width, window.height / needed.height);
}
