#pragma once

#include <memory>

#include "engine/ScaleTo.h"

/// Multiplies the target's scale by a factor (uniform or per axis).
class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float duration, float factor);
    static std::shared_ptr<ScaleBy> create(float duration, float factorX, float factorY);

    ScaleBy(float duration, float factorX, float factorY);

    void start(Node& target) override;

private:
    float factorX_ = 1;
    float factorY_ = 1;
};
