#pragma once

#include <cstdint>
#include <vector>

/// Resamples interleaved 16-bit audio so it plays at `pitch` times its speed (0.5: an octave
/// down and twice as long). Linear interpolation; a pitch of 0 or less returns the input.
std::vector<int16_t> shiftPitch(const std::vector<int16_t>& samples, int channels, float pitch);
