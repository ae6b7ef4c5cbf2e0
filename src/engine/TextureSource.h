#pragma once

#include <memory>
#include <string>

#include "engine/Texture.h"

/// Where sprites get their images: the host's image loader and texture cache, or a fake in tests.
class TextureSource {
public:
    virtual ~TextureSource() = default;

    /// The texture for an asset path, or null when the image cannot be loaded.
    virtual std::shared_ptr<Texture> loadTexture(const std::string& path) = 0;
    /// Drops a cached texture so that a file rewritten at run time is read again.
    virtual void forgetTexture(const std::string& path) { static_cast<void>(path); }
};
