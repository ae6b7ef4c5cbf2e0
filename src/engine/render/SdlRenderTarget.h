#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/image/Image.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

/// Where frames are drawn: a desktop window, or an off-screen software surface for headless
/// runs. Both draw through one SDL renderer, so the game's drawing code is the same.
class SdlRenderTarget {
public:
    /// Where and how a window opens: its size in screen points, and its place (centred on the
    /// first display without one).
    struct WindowRequest {
        int width = 540;
        int height = 960;
        std::optional<std::pair<int, int>> position;
        bool fullscreen = false;
        /// False: drawn at one pixel per point even on a high-density screen (cheaper to draw,
        /// for images made for a lower density anyway).
        bool highDensity = true;
    };

    /// Starts the display, for questions asked before a window opens (the screens' usable
    /// areas); false, with a log line, when there is no display to show a window on.
    static bool startDisplay();
    /// A resizable window that asks for high density unless told not to (frames are drawn at the
    /// drawable's pixel size); nothing (with a log line) when no display can be opened. The display must be
    /// started.
    static std::unique_ptr<SdlRenderTarget> createWindow(const std::string& title,
                                                         const WindowRequest& request);
    /// An off-screen surface of this size; it can later be given any size up to `largestSide`
    /// on either side (at least the larger side of this size).
    static std::unique_ptr<SdlRenderTarget> createOffscreen(int width, int height, int largestSide = 0);

    ~SdlRenderTarget();
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool isWindow() const { return window_ != nullptr; }

    /// The frame's size in pixels (a high-density window's drawable is larger than its points).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Frame pixels per screen point of the window's coordinates (mouse positions); 1 off-screen.
    float pixelsPerPoint() const;
    /// A window takes the new size in screen points; an off-screen target takes it in pixels,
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
