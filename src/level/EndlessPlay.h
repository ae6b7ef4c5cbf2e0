#pragma once

#include <algorithm>

#include "engine/FiniteTimeAction.h"

/// Where an endless loop of one play stands: what a repeat-forever action keeps.
struct EndlessPlay {
    bool started = false;
    double elapsed = 0;
};

/// Advances an endless loop by `dt` as a repeat-forever action steps its play, to the same
/// arithmetic: the first frame starts the play (`startPlay()`), plays that end within the frame
/// finish (`playTo(1)`) and start again, and the play under way is set for the time left.
template <typename PlayTo, typename StartPlay>
void advanceEndlessPlay(EndlessPlay& loop, double playLength, float dt, PlayTo playTo, StartPlay startPlay) {
    if (!loop.started) {
        loop.started = true;
        startPlay();
    }
    loop.elapsed += dt;
    while (loop.elapsed + FiniteTimeAction::kTimeTolerance >= playLength) {
        playTo(1.0f);
        loop.elapsed = std::max(0.0, loop.elapsed - playLength);
        startPlay();
    }
    playTo(static_cast<float>(loop.elapsed / playLength));
}
