#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Waits; in a sequence it holds back the steps after it.
class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(float duration) { return std::make_shared<DelayTime>(duration); }

    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}

    void update(Node&, float) override {}
};
