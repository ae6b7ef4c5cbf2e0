#pragma once

#include <memory>

#include "engine/Action.h"

/// An action with a fixed duration (0 for instant ones). Subclasses capture their starting state
/// in `start` and set the target for a progress from 0 to 1 in `update`; sequences, repeats and
/// easing drive them through these two.
class FiniteTimeAction : public Action {
public:
    /// Frames that end within this many seconds of an action's end finish it (float time adds up
    /// 1/60 s steps a hair short of whole seconds).
    static constexpr double kTimeTolerance = 1e-5;

    explicit FiniteTimeAction(float duration);

    float getDuration() const { return duration_; }

    float step(Node& target, float dt) final;
    void restart() override;

    /// Reads the target's state at the moment the action begins (again at each repetition).
    virtual void start(Node& target);
    /// Applies the state for this progress (0 to 1).
    virtual void update(Node& target, float progress) = 0;

private:
    float duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
};

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;
