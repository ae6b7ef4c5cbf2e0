#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Log.h"

bool SdlRenderTarget::startDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::print("No display: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL may fall back on a driver that draws nowhere; a window there would
    // run unseen for ever, so it counts as no display and the game runs off-screen instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        Log::print("No display: only the '%s' video driver", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::createWindow(const std::string& title,
                                                               const WindowRequest& request) {
    std::unique_ptr<SdlRenderTarget> target(new SdlRenderTarget);
    // High density: a sharp frame on such a screen, drawn at the drawable's pixels; window
    // coordinates (mouse positions, window sizes) stay in screen points.
    const int x = request.position ? request.position->first : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = request.position ? request.position->second : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (request.highDensity ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                         (request.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    target->window_ = SDL_CreateWindow(title.c_str(), x, y, request.width, request.height, flags);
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

std::unique_ptr<SdlRenderTarget> SdlRenderTarget::createOffscreen(int width, int height, int largestSide) {
    std::unique_ptr<SdlRenderTarget> target(new SdlRenderTarget);
    // Square and as large as the run will need, so that a rotation or a new size still fits
    // without a new surface, which would lose every texture made for the old renderer.
    const int side = std::max({width, height, largestSide});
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

float SdlRenderTarget::pixelsPerPoint() const {
    int points = 0;
    int ignored = 0;
    if (window_) {
        SDL_GetWindowSize(window_, &points, &ignored);
    }
    return points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 1.0f;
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
