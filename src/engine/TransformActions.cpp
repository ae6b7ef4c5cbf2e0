// Scale, skew and rotate actions.
#include <cmath>

#include "engine/Node.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/SkewTo.h"

namespace {

// Progress 0 gives from and 1 gives to; nothing is clamped, so a progress beyond that range
// overshoots. From 1 to 3 at 0.5 gives 2.
float lerp(float from, float to, float progress) {
    return from + (to - from) * progress;
}

}  // namespace

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}

// The starting scale is read when the action starts, not when it is created, because the node may
// have been scaled in between.
void ScaleTo::start(Node& target) {
    startX_ = target.getScaleX();
    startY_ = target.getScaleY();
}

void ScaleTo::update(Node& target, float progress) {
    target.setScale(lerp(startX_, endX_, progress), lerp(startY_, endY_, progress));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return std::make_shared<ScaleBy>(duration, factor, factor);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
}

// The end scale of 1 passed to the base lasts only until start(), which works out the real one
// from the node.
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, 1, 1), factorX_(factorX), factorY_(factorY) {}

void ScaleBy::start(Node& target) {
    // The base has to run first, as it reads the node's scale that the end is built from: a node
    // at scale 2 with a factor of 1.5 ends at 3. The inherited update() then does the rest.
    ScaleTo::start(target);
    setEndScale(startScaleX() * factorX_, startScaleY() * factorY_);
}

std::shared_ptr<SkewTo> SkewTo::create(float duration, float skewX, float skewY) {
    return std::make_shared<SkewTo>(duration, skewX, skewY);
}

SkewTo::SkewTo(float duration, float skewX, float skewY)
    : FiniteTimeAction(duration), endX_(skewX), endY_(skewY) {}

void SkewTo::start(Node& target) {
    startX_ = target.getSkewX();
    startY_ = target.getSkewY();
}

void SkewTo::update(Node& target, float progress) {
    target.setSkewX(lerp(startX_, endX_, progress));
    target.setSkewY(lerp(startY_, endY_, progress));
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

RotateTo::RotateTo(float duration, float degrees) : FiniteTimeAction(duration), end_(degrees) {}

// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
// node turns on to 370 instead of back through 340 degrees. fmod keeps the sign of its first
// argument, hence a correction for each direction; a half turn of exactly 180 or -180 stays as it
// is.
void RotateTo::start(Node& target) {
    start_ = std::fmod(target.getRotation(), 360.0f);
    turn_ = std::fmod(end_ - start_, 360.0f);
    if (turn_ > 180) {
        turn_ -= 360;
    } else if (turn_ < -180) {
        turn_ += 360;
    }
}

void RotateTo::update(Node& target, float progress) {
    target.setRotation(start_ + turn_ * progress);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

RotateBy::RotateBy(float duration, float degrees) : FiniteTimeAction(duration), turn_(degrees) {}

void RotateBy::start(Node& target) {
    start_ = target.getRotation();
}

// Unlike in RotateTo, the turn is not reduced, so 720 degrees makes two full turns. Each step is
// computed from the start angle, so rounding does not build up over the frames.
void RotateBy::update(Node& target, float progress) {
    target.setRotation(start_ + turn_ * progress);
}
