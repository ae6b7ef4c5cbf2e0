#pragma once

#include <deque>
#include <memory>
#include <set>

#include "engine/KeyCode.h"
#include "engine/dialogs/DialogPresenter.h"

class DialogLayer;
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class MenuItemSprite;
class Touch;

/// The game's dialogs: every message and question, one at a time and in the order asked, shown
/// as a DialogLayer in the running scene (the scene's clocks and animations go on behind it).
/// While one shows it takes every touch and key first, so nothing behind it reacts: a press on
/// a button answers, Enter is Yes (or OK), the back key is No (or OK). A dialog asked for before
/// any scene runs waits for one; one whose scene is replaced moves to the next scene.
///
///     GameDialogs dialogs;
///     MessageBoxes::installPresenter(&dialogs);
///     // every frame, before the engine's:
///     dialogs.update();
class GameDialogs : public DialogPresenter {
public:
    GameDialogs();
    ~GameDialogs() override;

    void present(DialogRequest request) override;
    /// Shows the next dialog once a scene runs, follows scene changes and answers with the
    /// queued answers. Call once a frame.
    void update();
    /// Answers the dialog showing now or, when none shows, the next one to open (in order).
    void queueAnswer(bool yes);

    bool isShowing() const { return showing_ != nullptr; }

private:
    void show();
    void answer(bool yes);
    void listen();
    void stopListening();
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);
    void keyPressed(KeyCode key, Event* event);
    void keyReleased(KeyCode key, Event* event);

    std::deque<DialogRequest> waiting_;
    std::unique_ptr<DialogRequest> showing_;
    std::shared_ptr<DialogLayer> layer_;
    std::deque<bool> scriptedAnswers_;
    MenuItemSprite* pressed_ = nullptr;
    std::set<KeyCode> keysDown_;
    std::shared_ptr<EventListenerTouchOneByOne> touches_;
    std::shared_ptr<EventListenerKeyboard> keys_;
};
