#pragma once

#include <functional>
#include <memory>

class EventSender;
class GameView;
class Scene;

/// The way in from the engine: what the game does when the application has launched, has gone
/// to the background and has come back.
class AppDelegate {
public:
    using SceneFactory = std::function<std::shared_ptr<Scene>()>;

    /// firstScene makes the scene the game opens with.
    AppDelegate(GameView& view, SceneFactory firstScene);
    /// Stops the event upload.
    ~AppDelegate();

    /// The launch sequence: drawing surface, screen profile and save, the event upload, launch
    /// hooks, frame rate, first scene. Always true.
    bool applicationDidFinishLaunching();
    /// The frame loop stops, then the engine pauses (which also holds the event upload).
    /// Nothing is saved here: every change is already in the save.
    void applicationDidEnterBackground();
    /// The engine resumes, then the frame loop starts again.
    void applicationWillEnterForeground();

private:
    void startEventUpload();

    GameView& view_;
    SceneFactory firstScene_;
    std::unique_ptr<EventSender> eventSender_;
};
