#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Plays an action along the ease-out curve (Easing::easeOut) with the given rate.
class EaseOut : public FiniteTimeAction {
public:
    static std::shared_ptr<EaseOut> create(FiniteTimeActionPtr action, float rate);

    EaseOut(FiniteTimeActionPtr action, float rate);

    void start(Node& target) override;
    void update(Node& target, float progress) override;
    void stop() override;
    void restart() override;

private:
    FiniteTimeActionPtr action_;
    float rate_ = 1;
};
