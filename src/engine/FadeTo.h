/*
 * Declares a timed opacity change driven by FiniteTimeAction::step, which calls start once before
 * the first update of a play.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "engine/FiniteTimeAction.h"

/// Changes the target's opacity to a value (0–255).
class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);

    FadeTo(float duration, uint8_t opacity);

    void start(Node& target) override;
    void update(Node& target, float progress) override;

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};
