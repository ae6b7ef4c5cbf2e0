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

/// A window that has had no input this long (no key, pointer, window or script event) is idle.
constexpr double kIdleAfterSeconds = 10.0;
/// An idle window's frame: every animation still runs, at a lower rate, so an untouched screen
/// costs a small part of a core; the first input brings the full rate back at once.
constexpr double kIdleFrameSeconds = 1.0 / 20.0;

/// How long the frame loop waits for input after a frame that took `frameSeconds`, `sinceInput`
/// seconds after the last input: nothing before the window is idle or once the frame is late.
constexpr double idleWaitSeconds(double sinceInput, double frameSeconds) {
    if (sinceInput < kIdleAfterSeconds || frameSeconds >= kIdleFrameSeconds) {
        return 0.0;
    }
    return kIdleFrameSeconds - frameSeconds;
}
