#pragma once

#include <memory>

#include "engine/JumpBy.h"

/// Hops the target to a position in its parent's space.
class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);

    JumpTo(float duration, Vec2 position, float height, int jumps);

    void start(Node& target) override;

private:
    Vec2 destination_;
};
