#pragma once

class AudioEngine;

/// The engine's sound for the whole process: the host installs a backend at launch; until it
/// does (and in tests that install none) a silent one answers.
///
///     Audio::get().playEffect(path, GameData.soundFxVolume, 0.0f, 1.0f);
namespace Audio {

AudioEngine& get();
/// Installs the backend (not owned); nullptr goes back to silence.
void install(AudioEngine* engine);

}  // namespace Audio
