#pragma once

#include <SDL.h>

#include <memory>

#include "engine/Texture.h"
#include "engine/image/Image.h"

/// An image uploaded to a renderer, drawn with ordinary alpha blending: a texture of its own, or
/// a rectangle of a shared page (an atlas) that draws exactly as that image would.
class SdlTexture : public Texture {
public:
    /// Nothing (with a log line) when the renderer cannot take the image.
    static std::unique_ptr<SdlTexture> fromImage(SDL_Renderer* renderer, const Image& image);
    /// The same from RGBA rows `pitch` bytes apart (an RGBA surface's), with no copy of them.
    static std::unique_ptr<SdlTexture> fromRgbaPixels(SDL_Renderer* renderer, int width, int height,
                                                      const void* pixels, int pitch);
    /// The image that fills `rect` of the page (pixels from its top-left), the page being a
    /// texture of its own (made from an image), which stays alive while the region does.
    static std::shared_ptr<SdlTexture> region(std::shared_ptr<SdlTexture> page, const SDL_Rect& rect);

    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    SDL_Texture* handle() const { return texture_; }
    /// The image's size in pixels (a region's, not its page's).
    int width() const { return area_.w; }
    int height() const { return area_.h; }
    Size pixelSize() const override { return {static_cast<float>(area_.w), static_cast<float>(area_.h)}; }

    /// A pixel position of the image (x right, y down from its top-left) as the texture
    /// coordinate SDL draws with (0–1 across the page).
    SDL_FPoint textureCoordinate(float x, float y) const {
        return {(static_cast<float>(area_.x) + x) / pageWidth_,
                (static_cast<float>(area_.y) + y) / pageHeight_};
    }

private:
    SdlTexture(SDL_Texture* texture, SDL_Rect area, float pageWidth, float pageHeight,
               std::shared_ptr<SdlTexture> page)
        : texture_(texture),
          area_(area),
          pageWidth_(pageWidth),
          pageHeight_(pageHeight),
          page_(std::move(page)) {}

    SDL_Texture* texture_ = nullptr;
    SDL_Rect area_{};
    float pageWidth_ = 1.0f;
    float pageHeight_ = 1.0f;
    /// The page a region belongs to, which owns the texture; null for a texture of its own.
    std::shared_ptr<SdlTexture> page_;
};
