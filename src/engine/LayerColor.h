/*
 * Declares a filled layer that starts at the window size and gets its input handling from Layer;
 * later size changes go through the node's content size.
 */
#pragma once

#include <memory>

#include "engine/Color4B.h"
#include "engine/Layer.h"

/// A filled rectangle: colour, opacity and size (the window's unless given).
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create();
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

    LayerColor();

    // Replaces one side and reads the other back from the current content size, leaving it
    // unchanged.
    void changeWidth(float width) { setContentSize({width, getContentSize().height}); }
    void changeHeight(float height) { setContentSize({getContentSize().width, height}); }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;
};

using LayerColorPtr = std::shared_ptr<LayerColor>;
