/*
 * Implements the audio interface as plain state that a test can read back: calls set a flag, a
 * path or a volume, or add to a list, and the accessors return them. No playback time passes, so a
 * track counts as playing until it is stopped, even one started without looping. Effects gather in
 * call order until the list is emptied.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

/// Plays nothing and remembers what it was asked to play: the audio of headless runs and tests.
class SilentAudioEngine : public AudioEngine {
public:
    struct Effect {
        std::string path;
        float gain = 1.0f;
        float pan = 0.0f;
        float pitch = 1.0f;
    };

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override { musicPath_.clear(); }
    void pauseBackgroundMusic() override { musicPaused_ = true; }
    void resumeBackgroundMusic() override { musicPaused_ = false; }
    // A paused track still counts, since pausing leaves the path alone.
    bool isBackgroundMusicPlaying() const override { return !musicPath_.empty(); }
    const std::string& currentBackgroundMusic() const override { return musicPath_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void playEffect(const std::string& path, float gain, float pan, float pitch) override;
    // Separate from musicPaused_, so resumeAll() does not lift a pause put on the music itself.
    void pauseAll() override { allPaused_ = true; }
    void resumeAll() override { allPaused_ = false; }

    const std::vector<Effect>& effects() const { return effects_; }
    /// Forgets the effects played so far.
    void forgetEffects() { effects_ = {}; }
    const std::string& musicPath() const { return musicPath_; }
    // Describes the track last started; stopping does not reset it.
    bool musicLooping() const { return musicLooping_; }
    bool musicPaused() const { return musicPaused_; }
    bool allPaused() const { return allPaused_; }

private:
    std::vector<Effect> effects_;
    std::string musicPath_;
    bool musicLooping_ = false;
    bool musicPaused_ = false;
    bool allPaused_ = false;
    float musicVolume_ = 1.0f;
};
