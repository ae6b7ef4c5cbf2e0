#pragma once

#include <string>

/// Background music and sound effects, by the game's sound names ("Audio/swap.wav"). Volumes, gains and pans
/// are those of a mixer: volume and gain 0–1, pan −1 (left) to 1 (right), pitch 1 = as recorded.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// Starts a track, replacing the one playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    /// True while a track is playing or paused, as a mature engine reports it.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// The track last started and not stopped since (playing or paused); empty when none.
    virtual const std::string& currentBackgroundMusic() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    /// Plays an effect once (effects never loop).
    virtual void playEffect(const std::string& path, float gain, float pan, float pitch) = 0;
    /// Pauses and resumes every sound, for when the application goes to the background.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};
