/*
 * Declares a timed action that keeps a start and an end scale for each axis. The fields are
 * private, so a subclass reads the start and replaces the end through the protected methods.
 */
#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"

/// Scales the target to a scale (uniform or per axis).
class ScaleTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);

    ScaleTo(float duration, float scaleX, float scaleY);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

protected:
    // Lets a subclass choose the end after construction, for instance once start has handed it the
    // target.
    void setEndScale(float scaleX, float scaleY) { endX_ = scaleX, endY_ = scaleY; }
    float startScaleX() const { return startX_; }
    float startScaleY() const { return startY_; }

private:
    float endX_ = 1;
    float endY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
};
