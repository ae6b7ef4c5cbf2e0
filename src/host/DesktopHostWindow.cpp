// The desktop window: its first size and place, every later size (the player's, the script's, a
// turn, fullscreen), its minimum, and what the settings file keeps of it between launches.
#include <SDL.h>

#include <algorithm>

#include "engine/Director.h"
#include "engine/render/SdlRenderTarget.h"
#include "host/DesktopHost.h"
#include "platform/DesktopHostActivity.h"
#include "platform/Log.h"

namespace {

// Room kept for a title bar the window manager adds, until SDL can tell its real height.
constexpr int kTitleBarAllowance = 40;

const char* const kSettingsFile = "vialora.conf";

std::vector<ScreenArea> usableAreas() {
    std::vector<ScreenArea> areas;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0) {
            areas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
        }
    }
    return areas;
}

// The usable area of the display that holds the point (the first display's without one).
ScreenArea usableAreaAt(std::optional<std::pair<int, int>> point) {
    const std::vector<ScreenArea> areas = usableAreas();
    for (const ScreenArea& area : areas) {
        if (point && point->first >= area.x && point->first < area.x + area.width &&
            point->second >= area.y && point->second < area.y + area.height) {
            return area;
        }
    }
    return areas.empty() ? ScreenArea{0, 0, 1 << 14, 1 << 14} : areas.front();
}

WindowSize roomIn(const ScreenArea& area, int titleBar) {
    return {area.width, std::max(1, area.height - titleBar)};
}

// The title bar's height as the window manager drew it, or the allowance while it is unknown.
int titleBarOf(SDL_Window* window) {
    int top = 0;
    if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) == 0 && top > 0) {
        return top;
    }
    return kTitleBarAllowance;
}

}  // namespace

SdlRenderTarget::WindowRequest DesktopHost::firstWindowRequest() const {
    SdlRenderTarget::WindowRequest request;
    request.highDensity = options_.highDensity;
    WindowSize size{options_.windowWidth, options_.windowHeight};
    // A size given on the command line is taken as it stands; otherwise the last launch's
    // window comes back, and either way it fits the screen.
    if (options_.windowSizeGiven) {
        request.width = size.width;
        request.height = size.height;
        return request;
    }
    const WindowPlacement kept = WindowPlacement::fromSettings(settings_);
    if (kept.size.width > 0) {
        size = atLeastMinimum(kept.size);
    }
    if (kept.position) {
        const ScreenArea window{kept.position->x, kept.position->y, size.width, size.height};
        if (isReachable(window, usableAreas())) {
            request.position = std::make_pair(window.x, window.y);
        } else {
            Log::print("The window's kept place %d, %d is off every screen; it opens centred", window.x,
                       window.y);
        }
    }
    size = fittedInto(size, roomIn(usableAreaAt(request.position), kTitleBarAllowance));
    request.width = size.width;
    request.height = size.height;
    request.fullscreen = kept.fullscreen;
    return request;
}

void DesktopHost::openTarget() {
    if (!options_.headless) {
        // The close button then asks the game, which may keep the window open; an interrupt
        // (Ctrl+C, the system shutting down) still quits.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // A touch screen's fingers are the game's fingers; a copy of the first as the mouse
        // would touch twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The display is asked for its screens first, so the window's size fits them.
        if (SdlRenderTarget::startDisplay()) {
            const SdlRenderTarget::WindowRequest request = firstWindowRequest();
            target_ = SdlRenderTarget::createWindow("Vialora", request);
            if (target_) {
                windowOpened(request);
            }
        }
        if (!target_) {
            Log::print("No window could be opened; running headless");
            options_.headless = true;
        }
    }
    if (options_.headless) {
        target_ = SdlRenderTarget::createOffscreen(options_.windowWidth, options_.windowHeight,
                                                   largestScriptedSide());
    }
}

void DesktopHost::windowOpened(const SdlRenderTarget::WindowRequest& request) {
    // A window that opens fullscreen goes back to the size asked for when it leaves it.
    windowed_.size = {request.width, request.height};
    if (request.position) {
        windowed_.position =
            ScreenArea{request.position->first, request.position->second, request.width, request.height};
    }
    updateMinimumSize();
    fitUnderTheTitleBar(request);
    rememberWindowedPlacement();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(target_->window(), &width, &height);
    Log::print("Window of %d x %d points%s, drawn at %d x %d pixels", width, height,
               request.fullscreen ? " (fullscreen)" : "", target_->width(), target_->height());
}

// Once the window is open the window manager may tell its title bar's real height; a fitted
// window that would reach below the screen with it shrinks to fit.
void DesktopHost::fitUnderTheTitleBar(const SdlRenderTarget::WindowRequest& request) {
    SDL_Window* window = target_->window();
    const int titleBar = titleBarOf(window);
    if (options_.windowSizeGiven || request.fullscreen || titleBar <= kTitleBarAllowance) {
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const WindowSize fitted =
        fittedInto({request.width, request.height}, roomIn(usableAreaAt(std::make_pair(x, y)), titleBar));
    if (!(fitted == WindowSize{request.width, request.height})) {
        applyWindowSize(fitted);
    }
}

int DesktopHost::largestScriptedSide() const {
    int side = 0;
    for (const ScriptCommand& command : script_.commands) {
        if (command.kind == ScriptCommand::Kind::Size) {
            const WindowSize size = atLeastMinimum({command.width, command.height});
            side = std::max({side, size.width, size.height});
        }
    }
    return side;
}

void DesktopHost::windowSizeChanged() {
    target_->refreshSize();
    Director::instance().setWinSize(frameSize());
    if (target_->isWindow()) {
        updateMinimumSize();
        rememberWindowedPlacement();
    }
}

// The minimum follows the window's shape: upright 360 x 480, turned 480 x 360.
void DesktopHost::updateMinimumSize() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(target_->window(), &width, &height);
    const WindowSize minimum = minimumFor({width, height});
    SDL_SetWindowMinimumSize(target_->window(), minimum.width, minimum.height);
}

void DesktopHost::rememberWindowedPlacement() {
    SDL_Window* window = target_->window();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowSize(window, &windowed_.size.width, &windowed_.size.height);
    SDL_GetWindowPosition(window, &x, &y);
    windowed_.position = ScreenArea{x, y, windowed_.size.width, windowed_.size.height};
}

void DesktopHost::resizeWindow(WindowSize size) {
    const WindowSize taken = atLeastMinimum(size);
    if (!(taken == size)) {
        Log::print("A window of %d x %d is below the smallest; it takes %d x %d", size.width, size.height,
                   taken.width, taken.height);
    }
    applyWindowSize(taken);
}

void DesktopHost::applyWindowSize(WindowSize size) {
    // The old shape's minimum would hold a window being turned (600 x 400 after 400 x 600).
    if (target_->isWindow()) {
        const WindowSize minimum = minimumFor(size);
        SDL_SetWindowMinimumSize(target_->window(), minimum.width, minimum.height);
    }
    target_->resize(size.width, size.height);
    windowSizeChanged();
}

void DesktopHost::rotate() {
    if (SDL_Window* window = target_->window()) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
            Log::print("A fullscreen window does not turn");
            return;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        // Turned, the window stays on its screen: smaller if need be, and moved back inside.
        const ScreenArea area = usableAreaAt(std::make_pair(x, y));
        const int titleBar = titleBarOf(window);
        const WindowSize turned = fittedInto({height, width}, roomIn(area, titleBar));
        applyWindowSize(turned);
        SDL_SetWindowPosition(window,
                              std::clamp(x, area.x, std::max(area.x, area.x + area.width - turned.width)),
                              std::clamp(y, area.y + titleBar,
                                         std::max(area.y + titleBar, area.y + area.height - turned.height)));
    } else {
        applyWindowSize({target_->height(), target_->width()});
    }
    Log::print("Window turned to %d x %d", target_->width(), target_->height());
}

void DesktopHost::toggleFullscreen() {
    SDL_Window* window = target_->window();
    if (!window) {
        Log::print("Fullscreen needs a window");
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    const WindowPlacement windowed = windowed_;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::print("Fullscreen could not be %s: %s", fullscreen ? "entered" : "left", SDL_GetError());
        return;
    }
    // Not every window manager gives the window back its size and place: the game does.
    if (!fullscreen && windowed.size.width > 0) {
        const WindowSize minimum = minimumFor(windowed.size);
        SDL_SetWindowMinimumSize(window, minimum.width, minimum.height);
        SDL_SetWindowSize(window, windowed.size.width, windowed.size.height);
        if (windowed.position) {
            SDL_SetWindowPosition(window, windowed.position->x, windowed.position->y);
        }
    }
    windowSizeChanged();
}

Vec2 DesktopHost::windowPointToPixels(int x, int y) const {
    const float scale = target_->pixelsPerPoint();
    return {static_cast<float>(x) * scale, static_cast<float>(y) * scale};
}

void DesktopHost::saveWindowPlacement() {
    SDL_Window* window = target_ ? target_->window() : nullptr;
    if (!window || windowed_.size.width <= 0) {
        return;
    }
    WindowPlacement placement = windowed_;
    placement.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    placement.storeIn(settings_);
    settings_.storeInFile(activity_->getUserFilesDir() + kSettingsFile, WindowPlacement::settingKeys());
}
