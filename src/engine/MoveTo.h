#pragma once

#include <memory>

#include "engine/MoveBy.h"

/// Moves the target to a position in its parent's space.
class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);

    MoveTo(float duration, Vec2 position);

    void start(Node& target) override;

private:
    Vec2 destination_;
};
