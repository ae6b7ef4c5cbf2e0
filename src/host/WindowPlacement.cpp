/*
 * Turns window sizes and places into values that can be used on the displays at hand, and carries
 * them to and from the settings. Reading goes through one strict number parser, and width with
 * height, like x with y, counts only as a pair. The size and reach helpers are pure functions that
 * keep no state; fromSettings applies neither the minimum nor the reach test, so its result may be
 * too small or off every display.
 */
#include "host/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

// How much of a window's top must lie on a display for its title bar to be grabbed.
constexpr int kReachableWidth = 64;
constexpr int kReachableHeight = 24;

const char* const kWidthKey = "window_width";
const char* const kHeightKey = "window_height";
const char* const kXKey = "window_x";
const char* const kYKey = "window_y";
const char* const kFullscreenKey = "window_fullscreen";

// An absent or empty value gives none silently; any other unreadable one is logged.
std::optional<int> wholeNumber(const Settings& settings, const char* key) {
    const std::string text = settings.get(key, "");
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto read = std::from_chars(text.data(), end, value);
    // The end check refuses trailing text such as "800px", and the error code refuses numbers too
    // large for an int. A minus sign is accepted, as places left of or above the origin need it.
    if (read.ec != std::errc() || read.ptr != end) {
        Log::print("Settings: %s is not a whole number; ignored", key);
        return std::nullopt;
    }
    return value;
}

}  // namespace

WindowSize minimumFor(WindowSize size) {
    const WindowSize upright = kMinimumWindowSize;
    // A square counts as upright, so 400 x 400 grows to 400 x 480, while 500 x 300 grows to 500 x
    // 360.
    return size.width > size.height ? WindowSize{upright.height, upright.width} : upright;
}

WindowSize atLeastMinimum(WindowSize size) {
    const WindowSize minimum = minimumFor(size);
    return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

WindowSize fittedInto(WindowSize size, WindowSize room) {
    if (size.width <= room.width && size.height <= room.height) {
        return size;
    }
    if (size.width <= 0 || size.height <= 0 || room.width <= 0 || room.height <= 0) {
        return size;
    }
    // The tighter side decides: 800 x 900 into 1000 x 450 gives min(1.25, 0.5), hence 400 x 450.
    // Rounding down keeps the result within the room.
    const double scale = std::min(static_cast<double>(room.width) / size.width,
                                  static_cast<double>(room.height) / size.height);
    return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
            std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

bool isReachable(const ScreenArea& window, const std::vector<ScreenArea>& areas) {
    return std::any_of(areas.begin(), areas.end(), [&](const ScreenArea& area) {
        const int left = std::max(window.x, area.x);
        const int right = std::min(window.x + window.width, area.x + area.width);
        const int top = std::max(window.y, area.y);
        const int bottom = std::min(window.y + kReachableHeight, area.y + area.height);
        // The top 24 points must lie wholly within one area, so a window starting one point above
        // it fails. A window narrower than 64 must show its full width.
        return right - left >= std::min(kReachableWidth, window.width) && bottom - top >= kReachableHeight;
    });
}

WindowPlacement WindowPlacement::fromSettings(const Settings& settings) {
    WindowPlacement placement;
    const auto width = wholeNumber(settings, kWidthKey);
    const auto height = wholeNumber(settings, kHeightKey);
    if (width && height && *width > 0 && *height > 0) {
        placement.size = {*width, *height};
    }
    const auto x = wholeNumber(settings, kXKey);
    const auto y = wholeNumber(settings, kYKey);
    if (x && y) {
        placement.position = ScreenArea{*x, *y, placement.size.width, placement.size.height};
    }
    // Only 1 means fullscreen; a missing or different number means windowed.
    placement.fullscreen = wholeNumber(settings, kFullscreenKey).value_or(0) == 1;
    return placement;
}

void WindowPlacement::storeIn(Settings& settings) const {
    settings.set(kWidthKey, std::to_string(size.width));
    settings.set(kHeightKey, std::to_string(size.height));
    // Without a position, the x and y already in the settings stay as they are.
    if (position) {
        settings.set(kXKey, std::to_string(position->x));
        settings.set(kYKey, std::to_string(position->y));
    }
    settings.set(kFullscreenKey, fullscreen ? "1" : "0");
}

const std::vector<std::string>& WindowPlacement::settingKeys() {
    static const std::vector<std::string> keys{kWidthKey, kHeightKey, kXKey, kYKey, kFullscreenKey};
    return keys;
}
