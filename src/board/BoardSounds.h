#pragma once

#include <string>

/// Plays the board's sound effects ("Audio/potion_pop.wav", ...). The board calls it only while
/// sound is on, so an implementation just plays: once, not looped, pan 0, at the given volume.
class BoardSounds {
public:
    virtual ~BoardSounds() = default;
    virtual void play(const std::string& path, float volume) = 0;
};
