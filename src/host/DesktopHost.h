#pragma once

#include <SDL_keycode.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/GameView.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderTarget.h"
#include "host/CommandLine.h"
#include "host/DataFolderLock.h"
#include "host/HostInput.h"
#include "host/InputScript.h"
#include "host/WindowPlacement.h"
#include "platform/Settings.h"
#include "screens/SplashScene.h"

class AudioEngine;
class DesktopHostActivity;
class FrameStatsFile;
class GameDialogs;
class SdlRenderer;
class SdlSystemFontSource;
class SdlTextureCache;
union SDL_Event;
struct SDL_MouseWheelEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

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
    /// answers the process's exit code. The same as start(), then runFrame() until finished(),
    /// then finish(): a host whose platform calls it once a frame (the browser) calls those.
    int run();
    /// Opens the window and launches the game; false (after saying why) when it cannot run.
    bool start();
    /// One frame: input, the script's commands that are due, the game's update and drawing.
    /// False when the game is paused in the background and nothing was updated.
    bool runFrame();
    /// True once the window closed, the frames asked for are done or the script quit.
    bool finished() const;
    /// The run's last screenshot and tree, then waits for saving; answers the exit code.
    int finish();
    /// The game goes out of sight (the music stops, a level pauses) or comes back; each only
    /// once. A hidden browser page draws no frames, so its host calls these at once instead of
    /// waiting for the window's event in the next frame.
    void enterBackground();
    void enterForeground();

    void setContextAttributes(const ContextAttributes& attributes) override;
    bool exists() const override { return target_ != nullptr; }
    void create(const std::string& title) override;
    Size frameSize() const override;

private:
    bool setUp();
    /// Holds the data folder; false, after telling the player, when another copy of the game has it.
    bool holdDataFolder();
    // The window (DesktopHostWindow.cpp).
    void openTarget();
    SdlRenderTarget::WindowRequest firstWindowRequest() const;
    void windowOpened(const SdlRenderTarget::WindowRequest& request);
    void fitUnderTheTitleBar(const SdlRenderTarget::WindowRequest& request);
    /// The largest side a script's `size` asks for: an off-screen frame is made that large.
    int largestScriptedSide() const;
    /// Every new size of the window, whoever made it (the player, the script, a turn,
    /// fullscreen), comes through here: the game lays itself out again for it.
    void windowSizeChanged();
    void updateMinimumSize();
    void rememberWindowedPlacement();
    /// As a window manager would: the window takes the size (at least the minimum).
    void resizeWindow(WindowSize size);
    void applyWindowSize(WindowSize size);
    void rotate();
    void toggleFullscreen();
    Vec2 windowPointToPixels(int x, int y) const;
    /// Keeps the window's size, place and fullscreen in the settings file for the next launch.
    void saveWindowPlacement();

    void installServices();
    /// False when paused in the background (nothing updated or drawn).
    bool frame(float dt);
    /// An idle window waits out the rest of its slower frame, or until input comes.
    void waitWhileIdle(Uint64 frameStart);
    void drawFrame();
    void handleEvent(const SDL_Event& event);
    /// A key going down, from the keyboard or from the script: the game's keys, the window's own.
    void keyPressed(SDL_Keycode key, Uint16 modifiers, bool repeated = false);
    /// A key a focused text field takes (a backspace erases, a letter types); true when taken.
    static bool typingKey(SDL_Keycode key, bool repeated);
    void wheelTurned(const SDL_MouseWheelEvent& wheel);
    /// A touch screen's finger, at its place in the window's pixels.
    void touchEvent(const SDL_TouchFingerEvent& touch);
    void runScriptKey(ScriptCommand::ScriptKey key);
    void windowEvent(const SDL_WindowEvent& event);
    void runDueScriptCommands();
    /// The window's close button: the game may ask first (a level it would cost a token to leave).
    void closeRequested();
    void focusLost();
    void focusGained();
    bool saveScreenshot(const std::string& file);
    bool dumpTree(const std::string& file) const;
    void shutDownSdl();

    HostOptions options_;
    AppDelegate::SceneFactory firstScene_;
    std::unique_ptr<DesktopHostActivity> activity_;
    DataFolderLock dataFolderLock_;
    Settings settings_;
    /// The window's last size and place when not fullscreen: what the next launch opens with.
    WindowPlacement windowed_;
    FileUtils files_;
    std::unique_ptr<SdlRenderTarget> target_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<FrameStatsFile> frameStats_;
    std::unique_ptr<SdlTextureCache> textures_;
    std::unique_ptr<SdlSystemFontSource> fonts_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<GameDialogs> dialogs_;
    std::unique_ptr<AppDelegate> app_;
    HostInput input_;
    InputScript script_;
    size_t nextCommand_ = 0;
    int framesRun_ = 0;
    int framesAtLastCommand_ = 0;
    double hostSeconds_ = 0.0;
    Uint64 lastFrameStart_ = 0;
    double lastFrameSeconds_ = 0.0;
    /// When the window last had input (host seconds): after a while without, frames slow down.
    double lastInputSeconds_ = 0.0;
    bool inBackground_ = false;
    bool quit_ = false;
    bool failed_ = false;
};
