#pragma once

#include <memory>

#include "engine/Color4B.h"
#include "engine/Layer.h"
#include "platform/Geometry.h"

/// A rectangle shaded from a start colour and opacity to an end colour and opacity along a
/// direction; the default direction (0, −1) puts the start at the top and the end at the bottom.
class LayerGradient : public Layer {
public:
    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 direction = {0, -1});

    LayerGradient(Color4B start, Color4B end, Vec2 direction);

    void setStartColor(Color3B color) { start_ = Color4B(color, start_.a); }
    void setEndColor(Color3B color) { end_ = Color4B(color, end_.a); }
    void setStartOpacity(uint8_t opacity) { start_.a = opacity; }
    void setEndOpacity(uint8_t opacity) { end_.a = opacity; }
    void setVector(Vec2 direction) { direction_ = direction; }
    Color4B getStartColor() const { return start_; }
    Color4B getEndColor() const { return end_; }
    Vec2 getVector() const { return direction_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    Color4B start_;
    Color4B end_;
    Vec2 direction_{0, -1};
};

using LayerGradientPtr = std::shared_ptr<LayerGradient>;
