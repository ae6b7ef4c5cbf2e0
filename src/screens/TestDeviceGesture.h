#pragma once

/// The hidden gesture of the settings screen's sound button: quick taps, each less than 1.5 s
/// after the one before, register the device as a test device once the count passes five (six
/// taps on the first use after launch, seven later, since the first tap of a later series
/// only restarts the count).
///
///     if (gesture.tap(clock.monotonicSeconds())) { /* register */ }
class TestDeviceGesture {
public:
    /// Counts a tap at this time (seconds of a monotonic clock); true when it completes the gesture.
    bool tap(double nowSeconds);
    int count() const { return count_; }

private:
    bool tapped_ = false;
    double previousTap_ = 0.0;
    int count_ = 0;
};
