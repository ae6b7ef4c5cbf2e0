#pragma once

#include <memory>

#include "engine/FiniteTimeAction.h"
#include "platform/Geometry.h"

/// Moves the target by an offset. Moves that run together add up: each applies only its own share.
class MoveBy : public FiniteTimeAction {
  public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 offset);

    MoveBy(float duration, Vec2 offset);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

  protected:
    void setOffset(Vec2 offset) { offset_ = offset; }

  private:
    Vec2 offset_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};
