/*
 * Declares a timed action on a node's tint, with a start hook, an update by progress and a colour
 * for each end of the change.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Color3B.h"
#include "engine/FiniteTimeAction.h"

/// Changes the target's tint to a colour.
class TintTo : public FiniteTimeAction {
public:
    static std::shared_ptr<TintTo> create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo(float duration, Color3B color);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

private:
    Color3B end_;
    Color3B start_;
};
