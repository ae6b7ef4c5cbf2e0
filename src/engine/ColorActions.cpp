// Fade and tint actions.
#include "engine/FadeTo.h"
#include "engine/Node.h"
#include "engine/TintTo.h"

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}

FadeTo::FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), end_(opacity) {}

void FadeTo::start(Node& target) {
    // Read when the fade starts, not when it is created, so a fade inside a sequence begins from
    // whatever the earlier steps left.
    start_ = target.getOpacity();
}

void FadeTo::update(Node& target, float progress) {
    // Blends from the captured start, not from the current opacity, so rounding does not build up:
    // 255 to 0 at progress 0.25 gives 191.
    target.setOpacity(lerpChannel(start_, end_, progress));
}

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return std::make_shared<TintTo>(duration, Color3B{red, green, blue});
}

TintTo::TintTo(float duration, Color3B color) : FiniteTimeAction(duration), end_(color) {}

void TintTo::start(Node& target) {
    start_ = target.getColor();
}

void TintTo::update(Node& target, float progress) {
    target.setColor({lerpChannel(start_.r, end_.r, progress), lerpChannel(start_.g, end_.g, progress),
                     lerpChannel(start_.b, end_.b, progress)});
}
