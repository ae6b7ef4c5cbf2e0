#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCapture.h"
#include "SceneServices.h"
#include "engine/EngineTestDriver.h"

/// The fixture of every scene and popup test: the engine's test driver on a window of the
/// phone's size over SceneServices (the real assets, silent sound, a new save, GameData reset,
/// seeded random sources, an empty scene table), with the log captured.
///
///     class LevelOpens : public SceneFixture {};
///     TEST_F(LevelOpens, ShowsTheScore) {
///         driver().runScene(LevelScene::scene());
///         driver().stepFrames(1);
///     }
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() { services_.install(); }

    EngineTestDriver& driver() { return *driver_; }
    /// Turns the window (both sides change), as the host does.
    void rotate();
    /// Lines the game logged so far.
    const LogCapture& log() const { return log_; }
    const std::string& dataDir() const { return services_.dataDir(); }
    /// What the game played: effects and the music track.
    const SilentAudioEngine& audio() const { return services_.audio(); }
    /// Forgets the lines logged and the effects played so far: a long run keeps only what it
    /// still reads.
    void forgetHistory() {
        log_.clear();
        services_.audio().forgetEffects();
    }
    /// A game file ("Levels/3.xml") that is found before the shipped one of that name.
    void addGameFile(const std::string& name, const std::string& text) { services_.addGameFile(name, text); }

private:
    LogCapture log_;
    // The driver resets the director first; the services then install themselves in it.
    std::unique_ptr<EngineTestDriver> driver_ = std::make_unique<EngineTestDriver>(Size{540, 960});
    SceneServices services_;
};
