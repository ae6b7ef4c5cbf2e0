#pragma once

#include <memory>

#include "engine/image/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

/// An image uploaded to a renderer, drawn with ordinary alpha blending.
class SdlTexture {
public:
    /// Nothing (with a log line) when the renderer cannot take the image.
    static std::unique_ptr<SdlTexture> fromImage(SDL_Renderer* renderer, const Image& image);

    ~SdlTexture();
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    SDL_Texture* handle() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SdlTexture(SDL_Texture* texture, int width, int height)
        : texture_(texture), width_(width), height_(height) {}

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
