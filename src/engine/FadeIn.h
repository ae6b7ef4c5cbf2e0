#pragma once

#include <memory>

#include "engine/FadeTo.h"

/// Fades the target to fully opaque.
class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float duration) { return std::make_shared<FadeIn>(duration); }

    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};
