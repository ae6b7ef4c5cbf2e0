#pragma once

#include <functional>
#include <memory>

class EventSender;

/// What the application tells the running scene, as custom events.
namespace AppEvent {
/// The player looked away (the window lost the focus or went to the background): a level
/// that is being played pauses, so its clock waits.
inline constexpr const char* kPlayerAway = "event_player_away";
/// The window's close button was pressed. The user data is a CloseRequest, which a scene that
/// asks the player first keeps open.
inline constexpr const char* kCloseRequested = "event_close_requested";
}  // namespace AppEvent

struct CloseRequest {
    bool keptOpen = false;
};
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
    /// The player is away first (a level pauses), then the frame loop stops and the engine
    /// pauses (which also holds the event upload). Nothing is saved here: every change is
    /// already in the save.
    void applicationDidEnterBackground();
    /// The engine resumes, then the frame loop starts again.
    void applicationWillEnterForeground();
    /// The window lost the focus: the player is away.
    void applicationLostFocus();
    /// The window's close button: the game ends after this frame unless the running scene asks
    /// the player first (and then ends it, or not, on the answer).
    void applicationCloseRequested();

private:
    void startEventUpload();

    GameView& view_;
    SceneFactory firstScene_;
    std::unique_ptr<EventSender> eventSender_;
};
