#pragma once

#include <cstdint>
#include <random>

/// The game's one source of randomness: a uniform 32-bit generator whose draws are reduced
/// modulo the range, so a given seed replays the same boards on every machine.
///
///     int colourIndex = random.below(6);
class RandomSource {
public:
    /// Seeded from the operating system; call seed() to replay a game.
    RandomSource();
    /// Seeded with `value`, without asking the operating system (as seed() does).
    explicit RandomSource(uint32_t value) : engine_(value) {}

    void seed(uint32_t value) { engine_.seed(value); }
    void seedFromSystem();

    /// The next uniform 32-bit number.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }

    /// next() reduced modulo range; 0 when range is 0 or less.
    int below(int range) { return range > 0 ? static_cast<int>(next() % static_cast<uint32_t>(range)) : 0; }

    /// A value from low to high in steps of a thousandth of the span.
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(below(1001)) / 1000.0f;
    }

private:
    std::mt19937 engine_;
};
