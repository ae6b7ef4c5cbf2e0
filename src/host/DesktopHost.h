#pragma once

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameView.h"
#include "engine/files/FileUtils.h"
#include "host/CommandLine.h"
#include "host/DataFolderLock.h"
#include "host/HostInput.h"
#include "host/InputScript.h"
#include "platform/Settings.h"
#include "screens/SplashScene.h"

class AudioEngine;
class DesktopHostActivity;
class FrameStatsFile;
class Dialogs;
class ScriptedDialogs;
class SdlRenderTarget;
class SdlRenderer;
class SdlSystemFontSource;
class SdlTextureCache;
union SDL_Event;

/// The desktop program around the game: it opens the window (or an off-screen frame when there
/// is no display or --headless asks for one), wires the engine's drawing, sound, files and
/// dialogs to SDL, launches the game and runs the frame loop with the player's input or an
/// input script, taking screenshots on request.
class DesktopHost : public GameView {
public:
    /// `firstScene` is the scene the game opens with: the splash, or a tool's own scene.
    explicit DesktopHost(HostOptions options, AppDelegate::SceneFactory firstScene = SplashScene::scene);
    ~DesktopHost() override;

    /// Runs until the window closes, the frames asked for are done or the script quits;
    /// answers the process's exit code.
    int run();

    void setContextAttributes(const ContextAttributes& attributes) override;
    bool exists() const override { return target_ != nullptr; }
    void create(const std::string& title) override;
    Size frameSize() const override;

private:
    bool setUp();
    /// Holds the data folder; false, after telling the player, when another copy of the game has it.
    bool holdDataFolder();
    void openTarget();
    void installServices();
    void frame(float dt);
    void drawFrame();
    void handleEvent(const SDL_Event& event);
    void runDueScriptCommands();
    void rotate();
    void enterBackground();
    void enterForeground();
    bool saveScreenshot(const std::string& file);
    bool dumpTree(const std::string& file) const;
    bool finished() const;
    void shutDownSdl();

    HostOptions options_;
    AppDelegate::SceneFactory firstScene_;
    std::unique_ptr<DesktopHostActivity> activity_;
    DataFolderLock dataFolderLock_;
    Settings settings_;
    FileUtils files_;
    std::unique_ptr<SdlRenderTarget> target_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<FrameStatsFile> frameStats_;
    std::unique_ptr<SdlTextureCache> textures_;
    std::unique_ptr<SdlSystemFontSource> fonts_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<Dialogs> dialogs_;
    ScriptedDialogs* scriptedDialogs_ = nullptr;
    std::unique_ptr<AppDelegate> app_;
    HostInput input_;
    InputScript script_;
    size_t nextCommand_ = 0;
    int framesRun_ = 0;
    int framesAtLastCommand_ = 0;
    double hostSeconds_ = 0.0;
    bool inBackground_ = false;
    bool quit_ = false;
    bool failed_ = false;
};
