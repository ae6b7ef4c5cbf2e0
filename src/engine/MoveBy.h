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
    Vec2 getOffset() const { return offset_; }
    /// Puts the target this far along its path from where it started, keeping whatever else
    /// moved it in the meantime.
    void placeAlongPath(Node& target, Vec2 travelled);

private:
    Vec2 offset_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};
