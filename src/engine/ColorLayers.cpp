// Colour and gradient layers.
#include <cmath>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Quads.h"
#include "engine/Renderer.h"

namespace {

uint8_t scaled(uint8_t channel, uint8_t factor) {
    return static_cast<uint8_t>(channel * factor / 255);
}

Color4B mix(Color4B from, Color4B to, float share) {
    return {lerpChannel(from.r, to.r, share), lerpChannel(from.g, to.g, share),
            lerpChannel(from.b, to.b, share), lerpChannel(from.a, to.a, share)};
}

Color3B scaled(Color3B colour, Color3B factor) {
    return {scaled(colour.r, factor.r), scaled(colour.g, factor.g), scaled(colour.b, factor.b)};
}

}  // namespace

std::shared_ptr<LayerColor> LayerColor::create() {
    return std::make_shared<LayerColor>();
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto layer = create();
    layer->setColor(color.rgb());
    layer->setOpacity(color.a);
    return layer;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

LayerColor::LayerColor() {
    setColor(Color3B::black());
    setOpacity(0);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                      Color3B color) {
    const Color4B fill(color, opacity);
    const Size size = getContentSize();
    renderer.drawQuad(Quads::filled(nodeToWorld, {0, 0, size.width, size.height}, {fill, fill, fill, fill}));
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 direction) {
    return std::make_shared<LayerGradient>(start, end, direction);
}

LayerGradient::LayerGradient(Color4B start, Color4B end, Vec2 direction) : startOpacity_(start.a), end_(end) {
    setColor(start.rgb());
    setVector(direction);
}

void LayerGradient::setVector(Vec2 direction) {
    direction_ = direction;
    const float length = std::hypot(direction.x, direction.y);
    if (length == 0) {
        edgeToEdge_ = {0, 0};
        return;
    }
    // Stretch the unit direction so that the start and end colours land exactly on the edges
    // (a diagonal would otherwise stop short of the corners).
    const Vec2 unit = direction * (1 / length);
    edgeToEdge_ = unit * (std::sqrt(2.0f) / (std::fabs(unit.x) + std::fabs(unit.y)));
}

void LayerGradient::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
                          Color3B inheritedColor) {
    ancestorsTint_ = inheritedColor;
    Layer::visit(renderer, parentToWorld, inheritedOpacity, inheritedColor);
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                         Color3B color) {
    if (edgeToEdge_ == Vec2(0, 0)) {
        return;
    }
    const Vec2 unit = edgeToEdge_;
    const float root2 = std::sqrt(2.0f);

    // `color` is the start colour as displayed (the node's own colour with its ancestors' tint).
    const Color4B start(color, scaled(startOpacity_, opacity));
    const Color4B end(scaled(end_.rgb(), ancestorsTint_), scaled(end_.a, opacity));
    // Share of the start colour at a corner (sx, sy) with s = ±1: the further against the
    // direction, the more of the start.
    const auto corner = [&](float sx, float sy) {
        return mix(end, start, (root2 - sx * unit.x - sy * unit.y) / (2 * root2));
    };
    const Size size = getContentSize();
    renderer.drawQuad(Quads::filled(nodeToWorld, {0, 0, size.width, size.height},
                                    {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}));
}
