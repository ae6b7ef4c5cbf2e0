// Move and jump actions.
#include <cmath>

#include "engine/JumpBy.h"
#include "engine/JumpTo.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 offset) {
    return std::make_shared<MoveBy>(duration, offset);
}

MoveBy::MoveBy(float duration, Vec2 offset) : FiniteTimeAction(duration), offset_(offset) {}

void MoveBy::start(Node& target) {
    startPosition_ = target.getPosition();
    previousPosition_ = startPosition_;
}

void MoveBy::update(Node& target, float progress) {
    placeAlongPath(target, offset_ * progress);
}

void MoveBy::placeAlongPath(Node& target, Vec2 travelled) {
    // Any gap between where the target is and where this action last put it came from something
    // else, so the start is shifted by it. With a start of 0, a last place of 10 and the target
    // now at 13, the start becomes 3, and a travelled distance of 20 puts the target at 23.
    startPosition_ = startPosition_ + (target.getPosition() - previousPosition_);
    previousPosition_ = startPosition_ + travelled;
    target.setPosition(previousPosition_);
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), destination_(position) {}

void MoveTo::start(Node& target) {
    MoveBy::start(target);
    // The offset depends on where the target stands when the action starts, so it is worked out
    // here and not in the constructor.
    setOffset(destination_ - target.getPosition());
}

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 offset, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, offset, height, jumps);
}

JumpBy::JumpBy(float duration, Vec2 offset, float height, int jumps)
    : MoveBy(duration, offset), height_(height), jumps_(jumps) {}

void JumpBy::update(Node& target, float progress) {
    // The fraction of the current jump that is done. With 2 jumps, progress 0.25 gives 0.5 and a
    // lift of the full height; progress 1 gives 0, so the target lands exactly on its offset.
    const float hop = std::fmod(progress * static_cast<float>(jumps_), 1.0f);
    const float lift = height_ * 4 * hop * (1 - hop);
    placeAlongPath(target, getOffset() * progress + Vec2{0, lift});
}

std::shared_ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return std::make_shared<JumpTo>(duration, position, height, jumps);
}

JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : JumpBy(duration, {}, height, jumps), destination_(position) {}

void JumpTo::start(Node& target) {
    MoveBy::start(target);
    setOffset(destination_ - target.getPosition());
}
