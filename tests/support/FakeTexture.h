#pragma once

#include "engine/Texture.h"

/// A texture that is only a size: tests that lay out or hit-test sprites need no pixels.
class FakeTexture : public Texture {
public:
    explicit FakeTexture(Size pixels) : pixels_(pixels) {}
    Size pixelSize() const override { return pixels_; }

private:
    Size pixels_;
};
