#pragma once

/// A window frame longer than this (a modal dialog, a debugger stop, a window being dragged)
/// counts as one ordinary frame.
constexpr double kLongestFrameSeconds = 0.25;

/// The time the frame loop hands the game for a window frame that took `measured` seconds. The
/// scheduler catches up every timer call it missed, so passing a stall of seconds on would fire the
/// game's timers in a burst; such a frame becomes one frame of `interval` instead.
constexpr double frameTime(double measured, double interval) {
    return measured > kLongestFrameSeconds ? interval : measured;
}
