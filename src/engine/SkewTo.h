/*
 * Declares a timed action that keeps a start and an end skew for each axis, the ends being given
 * in degrees at construction.
 */
#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Skews the target to angles in degrees.
class SkewTo : public FiniteTimeAction {
public:
    static std::shared_ptr<SkewTo> create(float duration, float skewX, float skewY);

    SkewTo(float duration, float skewX, float skewY);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

private:
    float endX_ = 0;
    float endY_ = 0;
    float startX_ = 0;
    float startY_ = 0;
};
