#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ActionManager.h"
#include "engine/BitmapFontCache.h"
#include "engine/EventDispatcher.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scheduler.h"
#include "engine/TextInput.h"
#include "engine/TouchInput.h"
#include "platform/Geometry.h"

class FileSource;
class Renderer;
class Scene;
class SystemFontSource;
class TextureSource;

/// Runs the engine: the running scene, the frame loop's steps, and the engine-wide services
/// (scheduler, actions, events, the main-thread queue, asset sources). One frame (`mainLoop`) runs
/// the posted main-thread tasks, then — unless paused — the actions, per-frame updates and timed
/// calls, then a pending scene change, then drawing. The host calls `mainLoop` with each frame's
/// time while the loop is started; tests call `advanceFrames` for exact 1/60 s frames.
class Director {
public:
    static constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

    /// The engine of this process (the game has one window).
    static Director& instance();

    // Scenes.

    /// Enters the first scene at once (replaces the running one if there is one).
    void runWithScene(const std::shared_ptr<Scene>& scene);
    /// Replaces the running scene at the end of the current frame, as a fade of 0 s does: the new
    /// scene is entered, the old one exited, cleaned up and released, then the new one is told the
    /// transition finished. The last request of a frame wins.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // Window.

    Size getWinSize() const { return winSize_; }
    /// Set by the host (and again when the window turns).
    void setWinSize(Size size) { winSize_ = size; }
    /// The window in the running scene's own units: a scene drawn at a scale (a level fitted to
    /// the window) lays itself out, and opens its popups, in the window divided by that scale.
    Size getViewSize() const;
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    /// A window point measured from the top-left corner (as touch screens report) in engine
    /// coordinates (from the lower left, y up).
    Vec2 convertToGL(Vec2 topLeftPoint) const { return {topLeftPoint.x, winSize_.height - topLeftPoint.y}; }
    /// Image pixels per point: a sprite's content size is its pixels divided by this.
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor);

    // Frame loop.

    /// The length of a frame wherever the host does not measure one: every frame of a run without a
    /// window, and a window frame so long that it counts as a stall. A window's frames otherwise
    /// follow the display's refresh.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// Stops the frame loop (the application went to the background): `mainLoop` does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Holds every action, update and timed call (frames still run tasks and draw). The flag
    /// may be read from any thread (the event upload idles while the game is paused).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    /// Asks the host to end the game (the back key on the home screen): the host stops after the
    /// current frame. Nothing else changes; every persistent value is already written.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    /// One frame of `dt` seconds.
    void mainLoop(float dt);
    /// `frames` frames of exactly 1/60 s.
    void advanceFrames(int frames);
    /// Frames run since the last reset.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Draws here at the end of each frame (null: no drawing).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    /// Draws the running scene back to front.
    void drawScene(Renderer& renderer) const;

    // Services.

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }
    TouchInput& getTouchInput() { return touchInput_; }
    /// What the player types, for the text field that has the focus.
    TextInput& getTextInput() { return textInput_; }
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }
    /// Runs the task on the main thread at the start of the next frame; safe from any thread.
    void postToMainThread(std::function<void()> task) { mainThreadQueue_.post(std::move(task)); }
    BitmapFontCache& getBitmapFontCache() { return bitmapFonts_; }

    /// The host's asset services (not owned; null until set).
    void setTextureSource(TextureSource* source) { textureSource_ = source; }
    TextureSource* getTextureSource() const { return textureSource_; }
    void setFileSource(FileSource* source) { fileSource_ = source; }
    FileSource* getFileSource() const { return fileSource_; }
    void setSystemFontSource(SystemFontSource* source) { systemFontSource_ = source; }
    SystemFontSource* getSystemFontSource() const { return systemFontSource_; }

    /// Ends the running scene and forgets all engine state: back to a fresh director.
    void reset();

private:
    Director();

    void applySceneChange();

    std::shared_ptr<Scene> runningScene_;
    std::shared_ptr<Scene> nextScene_;
    Size winSize_{720, 1280};
    float contentScaleFactor_ = 1.0f;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    std::atomic<bool> paused_{false};
    uint64_t totalFrames_ = 0;
    Renderer* renderer_ = nullptr;

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    TouchInput touchInput_{eventDispatcher_};
    TextInput textInput_;
    MainThreadQueue mainThreadQueue_;
    BitmapFontCache bitmapFonts_;

    TextureSource* textureSource_ = nullptr;
    FileSource* fileSource_ = nullptr;
    SystemFontSource* systemFontSource_ = nullptr;
};
