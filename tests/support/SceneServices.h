#pragma once

#include <memory>
#include <string>

#include "FakeHostActivity.h"
#include "TempDir.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/files/FileUtils.h"

class PngSizedTextures;

/// What a scene needs from the host, for tests and benchmarks: the game's real assets (images
/// are only their sizes, read from the PNG headers), silent sound, a new save in a temporary
/// folder, GameData reset to a first launch with the IPad profile, seeded random sources and an
/// empty scene table. Installed in the director while it lives; the director itself is the
/// caller's (an EngineTestDriver, say).
class SceneServices {
public:
    SceneServices();
    ~SceneServices();

    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

    /// Installs the assets and the sound in the director (again after a director reset).
    void install();
    const std::string& dataDir() const { return dir_.path(); }
    const SilentAudioEngine& audio() const { return audio_; }
    SilentAudioEngine& audio() { return audio_; }
    /// A game file ("Levels/3.xml") that is found before the shipped one of that name.
    void addGameFile(const std::string& name, const std::string& text);

private:
    TempDir dir_;
    FakeHostActivity host_{dir_.path()};
    FileUtils files_;
    std::unique_ptr<PngSizedTextures> textures_;
    SilentAudioEngine audio_;
};
