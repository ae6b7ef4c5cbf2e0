#pragma once

#include <string>

/// A short line that confirms what the player just did ("Token sent to Bob"): a blue pill in the
/// lower part of the window over the running scene, which rises a little, stays about two
/// seconds and fades. It takes no touch; a newer one replaces it. Main thread.
namespace Toast {

constexpr int kTag = 9120;

void show(const std::string& text);

}  // namespace Toast
