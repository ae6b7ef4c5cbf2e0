#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Turns the target by an angle (degrees, positive clockwise).
class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);

    RotateBy(float duration, float degrees);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

private:
    float turn_ = 0;
    float start_ = 0;
};
