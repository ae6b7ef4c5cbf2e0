/*
 * Plays music and effects through SDL_mixer, and turns playback calls into no-ops when the
 * constructor could not open a device. Music is a single track held in music_ and replaced on each
 * start; effects are decoded by effectFor(), cached until the engine goes and played on whichever
 * channel is free. musicPausedByGame_ tells a pause the game asked for from one made by
 * pauseAll(), so resumeAll() leaves the game's own pause in place.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/PitchShift.h"
#include "platform/Log.h"

namespace {

constexpr int kRequestedChannels = 2;
// The number of effects that can sound at once.
constexpr int kMixingChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// The body runs before samples is destroyed, so the chunk goes while its data still exists. For a
// resampled chunk the mixer does not free the buffer, which belongs to samples.
SdlAudioEngine::Effect::~Effect() {
    Mix_FreeChunk(chunk);
}

SdlAudioEngine::SdlAudioEngine(PathResolver resolve) : resolve_(std::move(resolve)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, AUDIO_S16SYS, kRequestedChannels, 1024) != 0) {
        Log::print("No audio device (%s); the game plays silently", SDL_GetError());
        return;
    }
    open_ = true;
    // The mixer lets the device choose its own channel count (mono, 5.1, ...), and decodes sounds
    // to that layout.
    int frequency = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &outputChannels_) == 0 || outputChannels_ <= 0) {
        outputChannels_ = kRequestedChannels;
    }
    Mix_AllocateChannels(kMixingChannels);
}

SdlAudioEngine::~SdlAudioEngine() {
    if (!open_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    // Left to the member's own destructor, the chunks would be freed only after Mix_CloseAudio().
    effects_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) {
        return;
    }
    // The old track goes first, so when the new one cannot be loaded nothing plays and no track is
    // current.
    stopBackgroundMusic();
    music_ = Mix_LoadMUS(resolve_(path).c_str());
    if (!music_) {
        Log::print("Unable to load music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    musicPath_ = path;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Here -1 repeats until stopped and 1 plays the track once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        Log::print("Unable to play music %s: %s", path.c_str(), Mix_GetError());
    }
    musicPausedByGame_ = false;
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (!open_ || !music_) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (open_) {
        Mix_PauseMusic();
        musicPausedByGame_ = true;
    }
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (open_) {
        Mix_ResumeMusic();
        musicPausedByGame_ = false;
    }
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic() stays true for a paused track and turns false once a track that does not
    // loop has run out.
    return open_ && music_ && Mix_PlayingMusic();
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    // Kept even without a device, so the getter returns what was set; playBackgroundMusic()
    // applies it again to each new track.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

void SdlAudioEngine::playEffect(const std::string& path, float gain, float pan, float pitch) {
    if (!open_) {
        return;
    }
    Effect* effect = effectFor(path, pitch);
    if (!effect) {
        return;
    }
    const int channel = Mix_PlayChannel(-1, effect->chunk, 0);
    if (channel < 0) {
        return;  // every channel busy: drop this one rather than cut another short
    }
    // A channel keeps its volume after an effect ends, so it has to be set for each play.
    Mix_Volume(channel, mixerVolume(gain));
    const float clampedPan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns down the far side: pan 0 gives 255 on both, and pan 0.5 gives 127 on the
    // left and 255 on the right.
    const auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - clampedPan));
    const auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + clampedPan));
    Mix_SetPanning(channel, left, right);
}

void SdlAudioEngine::pauseAll() {
    if (open_) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
}

void SdlAudioEngine::resumeAll() {
    if (!open_) {
        return;
    }
    Mix_Resume(-1);
    if (!musicPausedByGame_) {
        Mix_ResumeMusic();
    }
}

// Effects are decoded once per path and pitch; the game asks for only a handful of them.
SdlAudioEngine::Effect* SdlAudioEngine::effectFor(const std::string& path, float pitch) {
    // std::to_string writes six decimals, so pitches that differ by less than that share an entry.
    const std::string key = path + "@" + std::to_string(pitch);
    if (auto found = effects_.find(key); found != effects_.end()) {
        return found->second.get();
    }
    Mix_Chunk* decoded = Mix_LoadWAV(resolve_(path).c_str());
    // A failure is not cached, so the next request tries the file again.
    if (!decoded) {
        Log::print("Unable to load sound %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    auto effect = std::make_unique<Effect>();
    if (pitch == 1.0f) {
        effect->chunk = decoded;
    } else {
        // The mixer decodes to its own format: signed 16-bit, with the device's channels interleaved.
        std::vector<int16_t> samples(decoded->alen / sizeof(int16_t));
        std::memcpy(samples.data(), decoded->abuf, samples.size() * sizeof(int16_t));
        Mix_FreeChunk(decoded);
        effect->samples = shiftPitch(samples, outputChannels_, pitch);
        // The mixer keeps only a pointer to these samples, so they must stay in the Effect,
        // unchanged, as long as the chunk lives. Moving the unique_ptr into the map does not move
        // them.
        effect->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect->samples.data()),
                                          static_cast<Uint32>(effect->samples.size() * sizeof(int16_t)));
    }
    return effects_.emplace(key, std::move(effect)).first->second.get();
}
