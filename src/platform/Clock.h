#pragma once

#include <cstdint>

/// Where the game reads the time: the wall clock (Unix seconds, for the token clock and event
/// times) and a monotonic clock (seconds from an arbitrary start, for measuring durations).
/// Tests and tools replace it with a clock they move by hand.
class Clock {
public:
    virtual ~Clock() = default;

    virtual int64_t unixSeconds() const = 0;
    virtual double monotonicSeconds() const = 0;

    /// The operating system's clocks.
    static const Clock& system();
};

/// A clock that only moves when told to; its wall clock follows whole seconds of its monotonic one.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t unixStart = 1'700'000'000) : unixStart_(unixStart) {}

    int64_t unixSeconds() const override { return unixStart_ + static_cast<int64_t>(elapsed_); }
    double monotonicSeconds() const override { return elapsed_; }

    void advance(double seconds) { elapsed_ += seconds; }

private:
    int64_t unixStart_ = 0;
    double elapsed_ = 0.0;
};
