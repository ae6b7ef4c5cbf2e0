#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Turns the target to an angle (degrees, clockwise) the short way round.
class RotateTo : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);

    RotateTo(float duration, float degrees);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;
};
