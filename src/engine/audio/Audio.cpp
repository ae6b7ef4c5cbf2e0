/*
 * Holds the process-wide backend pointer and a silent fallback, so that get() has an engine to
 * return before install() is called.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioEngine.h"

namespace {

AudioEngine*& installed() {
    static AudioEngine* engine = nullptr;
    return engine;
}

}  // namespace

namespace Audio {

AudioEngine& get() {
    static SilentAudioEngine silence;
    return installed() ? *installed() : silence;
}

void install(AudioEngine* engine) {
    installed() = engine;
}

}  // namespace Audio
