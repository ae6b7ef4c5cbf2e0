#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Log.h"

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::createWindow(const std::string& title, int width,
                                                               int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print("No display: %s", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL may fall back on a driver that draws nowhere; a window there would
    // run unseen for ever, so it counts as no display and the game runs off-screen instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        Log::print("No display: only the '%s' video driver", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlRenderTarget> target(new SdlRenderTarget);
    // No high-density request: then window coordinates (mouse positions, window sizes) and the
    // renderer's pixels are the same units, and one game point is one of them.
    target->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE);
    if (!target->window_) {
        Log::print("Unable to open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!target->renderer_) {
        // The destructor closes the window and the video subsystem.
        Log::print("Unable to draw in the window: %s", SDL_GetError());
        return nullptr;
    }
    target->refreshSize();
    return target;
}

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::createOffscreen(int width, int height) {
    std::unique_ptr<SdlRenderTarget> target(new SdlRenderTarget);
    // Square, so that a rotation (sides swapped) still fits without a new surface, which
    // would lose every texture made for the old renderer.
    const int side = std::max(width, height);
    target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    target->renderer_ = target->surface_ ? SDL_CreateSoftwareRenderer(target->surface_) : nullptr;
    if (!target->renderer_) {
        Log::print("Unable to make an off-screen surface: %s", SDL_GetError());
        return nullptr;
    }
    target->resize(width, height);
    return target;
}

SdlRenderTarget::~SdlRenderTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlRenderTarget::resize(int width, int height) {
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        refreshSize();
        return;
    }
    width_ = std::min(width, surface_->w);
    height_ = std::min(height, surface_->h);
    const SDL_Rect frame{0, 0, width_, height_};
    SDL_RenderSetViewport(renderer_, &frame);
}

void SdlRenderTarget::refreshSize() {
    if (window_) {
        SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    }
}

void SdlRenderTarget::clear(uint8_t red, uint8_t green, uint8_t blue) {
    SDL_SetRenderDrawColor(renderer_, red, green, blue, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderTarget::present() {
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

std::optional<Image> SdlRenderTarget::readPixels() const {
    Image frame(width_, height_);
    const SDL_Rect area{0, 0, width_, height_};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, frame.pixel(0, 0), width_ * 4) != 0) {
        Log::print("Unable to read the frame: %s", SDL_GetError());
        return std::nullopt;
    }
    return frame;
}
