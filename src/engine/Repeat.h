#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Plays an action a number of times; each play starts from the target's state at that moment.
class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);

    Repeat(FiniteTimeActionPtr action, unsigned times);

    void start(Node& target) override;
    void update(Node& target, float progress) override;
    void stop() override;
    void restart() override;

private:
    FiniteTimeActionPtr action_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool playStarted_ = false;
};
