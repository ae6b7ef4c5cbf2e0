/*
 * Changes the speed of interleaved audio by stepping through the source pitch frames at a time and
 * blending the two nearest frames, channel by channel.
 */
#include "engine/audio/PitchShift.h"

#include <cmath>

std::vector<int16_t> shiftPitch(const std::vector<int16_t>& samples, int channels, float pitch) {
    if (pitch <= 0.0f || channels <= 0 || pitch == 1.0f) {
        return samples;
    }
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    // 100 frames become 50 at pitch 2 and 200 at pitch 0.5.
    const auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / pitch));
    std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
    for (size_t frame = 0; frame < outFrames; ++frame) {
        const double source = static_cast<double>(frame) * pitch;
        const auto before = static_cast<size_t>(source);
        // At pitch 0.5, output frame 3 reads position 1.5 and mixes frames 1 and 2 equally. The
        // last source frame has no successor, so it is blended with itself.
        const size_t after = before + 1 < frames ? before + 1 : before;
        const double weight = source - static_cast<double>(before);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[before * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double b = samples[after * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            out[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(a + (b - a) * weight));
        }
    }
    return out;
}
