#pragma once

#include <memory>

#include "engine/FadeTo.h"

/// Fades the target to fully transparent.
class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float duration) { return std::make_shared<FadeOut>(duration); }

    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};
