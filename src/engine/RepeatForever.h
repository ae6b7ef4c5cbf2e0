#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Plays an action again and again until stopped, carrying left-over time into the next play.
/// An action of zero duration (or within FiniteTimeAction::kTimeTolerance of it) plays once per frame.
class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteTimeActionPtr action);

    explicit RepeatForever(FiniteTimeActionPtr action);

    float step(Node& target, float dt) override;
    void stop() override;
    void restart() override;

private:
    FiniteTimeActionPtr action_;
    double elapsed_ = 0;
    bool started_ = false;
};
