#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"
#include "platform/Geometry.h"

/// Moves the target by an offset in a number of parabolic hops of the given height.
class JumpBy : public FiniteTimeAction {
  public:
    static std::shared_ptr<JumpBy> create(float duration, Vec2 offset, float height, int jumps);

    JumpBy(float duration, Vec2 offset, float height, int jumps);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

  protected:
    void setOffset(Vec2 offset) { offset_ = offset; }

  private:
    Vec2 offset_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};
