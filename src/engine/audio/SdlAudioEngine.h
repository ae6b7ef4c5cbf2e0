#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

/// Sound through SDL_mixer. When no audio device can be opened it logs once and stays silent,
/// so the game runs the same without a sound card.
class SdlAudioEngine : public AudioEngine {
public:
    /// Turns the game's sound names ("Audio/swap.wav") into files; by default names are paths.
    using PathResolver = std::function<std::string(const std::string& name)>;

    explicit SdlAudioEngine(PathResolver resolve = [](const std::string& name) { return name; });
    ~SdlAudioEngine() override;

    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    bool deviceOpen() const { return open_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    const std::string& currentBackgroundMusic() const override { return musicPath_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void playEffect(const std::string& path, float gain, float pan, float pitch) override;
    void pauseAll() override;
    void resumeAll() override;

private:
    /// A decoded effect, possibly resampled; owns the samples of resampled chunks.
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> samples;
        ~Effect();
    };

    Effect* effectFor(const std::string& path, float pitch);

    PathResolver resolve_;
    bool open_ = false;
    int outputChannels_ = 0;  ///< Of the opened device: how decoded sounds are interleaved.
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicPausedByGame_ = false;
    float musicVolume_ = 1.0f;
    std::map<std::string, std::unique_ptr<Effect>> effects_;
};
