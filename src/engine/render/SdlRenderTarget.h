#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/image/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

/// Where frames are drawn: a desktop window, or an off-screen software surface for headless
/// runs. Both draw through one SDL renderer, so the game's drawing code is the same.
class SdlRenderTarget {
public:
    /// A resizable window; nothing (with a log line) when no display can be opened.
    static std::unique_ptr<SdlRenderTarget> createWindow(const std::string& title, int width, int height);
    /// An off-screen surface of this size; it can later be given any size up to the larger side.
    static std::unique_ptr<SdlRenderTarget> createOffscreen(int width, int height);

    ~SdlRenderTarget();
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool isWindow() const { return window_ != nullptr; }

    int width() const { return width_; }
    int height() const { return height_; }
    /// A window takes the new size; an off-screen target swaps its sides (rotation) or keeps
    /// within its surface.
    void resize(int width, int height);
    /// Picks up the size of a window the user resized.
    void refreshSize();

    /// Clears the frame to an opaque colour before drawing.
    void clear(uint8_t red, uint8_t green, uint8_t blue);
    /// Shows the frame (a window) or keeps it for readPixels (off-screen).
    void present();
    /// The current frame's pixels, top row first.
    std::optional<Image> readPixels() const;

private:
    SdlRenderTarget() = default;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
