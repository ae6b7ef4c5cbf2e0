#pragma once

#include <optional>
#include <string>
#include <vector>

class Settings;

/// A window's size in screen points.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize& other) const = default;
};

/// A rectangle of the desktop in screen points: a display's usable area, or a window.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The smallest window the game is laid out for, upright; turned (wider than high) its sides
/// swap, so a landscape window may be 480 x 360.
constexpr WindowSize kMinimumWindowSize{360, 480};

/// The minimum for a window of this shape: upright, or turned when wider than high.
WindowSize minimumFor(WindowSize size);
/// The size grown, side by side, to the minimum for its shape.
WindowSize atLeastMinimum(WindowSize size);
/// The size scaled down to fit within `room`, its aspect kept; unchanged when it fits already.
WindowSize fittedInto(WindowSize size, WindowSize room);
/// True when enough of the window's top (where its title bar is) lies on one of the areas for
/// the player to reach it and drag it back.
bool isReachable(const ScreenArea& window, const std::vector<ScreenArea>& areas);

/// The window as the settings file keeps it between launches: its size and place when not
/// fullscreen, and whether it was fullscreen.
///
///     window_width = 800
///     window_height = 900
///     window_x = 120
///     window_y = 60
///     window_fullscreen = 0
struct WindowPlacement {
    WindowSize size;                     ///< Zero when none is kept.
    std::optional<ScreenArea> position;  ///< Only x and y are read; none when none is kept.
    bool fullscreen = false;

    /// What the settings hold; a value that is not a whole number (or a size below one pixel)
    /// counts as none kept, with a log line.
    static WindowPlacement fromSettings(const Settings& settings);
    void storeIn(Settings& settings) const;
    /// The keys storeIn sets, to be written to the file.
    static const std::vector<std::string>& settingKeys();
};
