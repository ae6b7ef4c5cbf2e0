/*
 * Turns frame times into progress: step calls start once per play, then update, and returns the
 * time left over.
 */
#include "engine/FiniteTimeAction.h"

#include <algorithm>

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(0.0f, duration)) {}

void FiniteTimeAction::start(Node&) {}

void FiniteTimeAction::restart() {
    Action::restart();
    elapsed_ = 0;
    started_ = false;
}

float FiniteTimeAction::step(Node& target, float dt) {
    if (isDone()) {
        return dt;
    }
    if (!started_) {
        started_ = true;
        start(target);
    }
    elapsed_ += dt;
    // A zero duration finishes here on its first step, so the division below never sees zero.
    if (elapsed_ + kTimeTolerance >= duration_) {
        update(target, 1.0f);
        markDone();
        // Duration 0.5 with elapsed 0.53 returns 0.03; an end reached early through the tolerance
        // returns 0.
        return static_cast<float>(std::max(0.0, elapsed_ - duration_));
    }
    update(target, static_cast<float>(elapsed_ / duration_));
    return 0.0f;
}
