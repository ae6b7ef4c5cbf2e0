#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "FakeHostActivity.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/EngineTestDriver.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/files/FileUtils.h"
#include "platform/Geometry.h"

class PngSizedTextures;

/// The fixture of every scene and popup test: the engine's test driver on a window of the
/// phone's size, the game's real assets (images are only their sizes, read from the PNG
/// headers), silent sound, a new save in a temporary folder, GameData reset to a first launch
/// with the IPad profile, seeded random sources, and an empty scene table.
///
///     class LevelOpens : public SceneFixture {};
///     TEST_F(LevelOpens, ShowsTheScore) {
///         driver().runScene(LevelScene::scene());
///         driver().stepFrames(1);
///     }
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    EngineTestDriver& driver() { return *driver_; }
    /// Turns the window (both sides change), as the host does.
    void rotate();
    /// Lines the game logged so far.
    const LogCapture& log() const { return log_; }
    const std::string& dataDir() const { return dir_.path(); }
    /// A game file ("Levels/3.xml") that is found before the shipped one of that name.
    void addGameFile(const std::string& name, const std::string& text);
    /// What the game played: effects and the music track.
    const SilentAudioEngine& audio() const { return audio_; }

private:
    TempDir dir_;
    FakeHostActivity host_{dir_.path()};
    LogCapture log_;
    FileUtils files_;
    std::unique_ptr<PngSizedTextures> textures_;
    SilentAudioEngine audio_;
    std::unique_ptr<EngineTestDriver> driver_;
};
