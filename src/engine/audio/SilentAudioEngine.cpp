/*
 * Records music and effect requests instead of playing them; the music volume is clamped to 0–1,
 * while effect values are kept just as passed.
 */
#include "engine/audio/SilentAudioEngine.h"

#include <algorithm>

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLooping_ = loop;
    musicPaused_ = false;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioEngine::playEffect(const std::string& path, float gain, float pan, float pitch) {
    effects_.push_back({path, gain, pan, pitch});
}
