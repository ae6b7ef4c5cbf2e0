#pragma once

#include <memory>

#include "engine/Color4B.h"
#include "engine/Layer.h"
#include "platform/Geometry.h"

/// A rectangle shaded from a start colour and opacity to an end colour and opacity along a
/// direction; the default direction (0, −1) puts the start at the top and the end at the bottom.
///
/// The start colour is the node's own colour, so tinting the layer (setColor, TintTo) moves the
/// start colour and leaves the end colour; a tint cascaded from a parent reaches both ends.
///
///     auto tile = LayerGradient::create({0, 130, 235, 255}, {0, 100, 180, 255}, {2, 4});
///     tile->runAction(TintTo::create(4.0f, 0, 104, 188));   // the start darkens, the end stays
class LayerGradient : public Layer {
public:
    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 direction = {0, -1});

    LayerGradient(Color4B start, Color4B end, Vec2 direction);

    void setStartColor(Color3B color) { setColor(color); }
    void setEndColor(Color3B color) { end_ = Color4B(color, end_.a); }
    void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
    void setEndOpacity(uint8_t opacity) { end_.a = opacity; }
    void setVector(Vec2 direction);
    Color4B getStartColor() const { return {getColor(), startOpacity_}; }
    Color4B getEndColor() const { return end_; }
    Vec2 getVector() const { return direction_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
               Color3B inheritedColor) override;

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    uint8_t startOpacity_ = 255;
    Color4B end_;
    Vec2 direction_{0, -1};
    /// The direction stretched so that the colours land on the edges (zero: nothing is drawn);
    /// worked out when the direction is set rather than every frame.
    Vec2 edgeToEdge_;
    /// The tint the ancestors cascade, as the visit hands it down (the end colour takes it).
    Color3B ancestorsTint_ = Color3B::white();
};

using LayerGradientPtr = std::shared_ptr<LayerGradient>;
