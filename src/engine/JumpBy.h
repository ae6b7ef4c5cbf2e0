#pragma once

#include <memory>

#include "engine/MoveBy.h"

/// Moves the target by an offset in a number of parabolic hops of the given height.
class JumpBy : public MoveBy {
public:
    static std::shared_ptr<JumpBy> create(float duration, Vec2 offset, float height, int jumps);

    JumpBy(float duration, Vec2 offset, float height, int jumps);

    void update(Node& target, float progress) override;

private:
    float height_ = 0;
    int jumps_ = 1;
};
