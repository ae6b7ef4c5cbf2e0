#include "app/GameDialogs.h"

#include <algorithm>
#include <climits>
#include <string>

#include "app/DialogLayer.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "platform/Log.h"

namespace {

// Above every popup and panel of the scenes.
constexpr int kDialogZ = 100000;

// "Dialog 'TITLE': MESSAGE", one log line however many lines the message has.
std::string logLine(const DialogRequest& request) {
    std::string line = "Dialog '" + request.title +
                       "': " + (request.secretMessage ? "(a code, not logged)" : request.message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

}  // namespace

GameDialogs::GameDialogs() = default;

GameDialogs::~GameDialogs() {
    stopListening();
    if (layer_) {
        layer_->removeFromParentAndCleanup(true);
    }
}

void GameDialogs::present(DialogRequest request) {
    waiting_.push_back(std::move(request));
}

void GameDialogs::queueAnswer(bool yes) {
    if (showing_) {
        answer(yes);
    } else {
        scriptedAnswers_.push_back(yes);
    }
}

void GameDialogs::update() {
    Scene* running = Director::instance().getRunningScene();
    if (!running) {
        return;
    }
    if (showing_ && !layer_->isRunning()) {
        // Its scene was replaced under it: the question is still open, over the new one.
        layer_->removeFromParentAndCleanup(true);
        pressed_ = nullptr;
        running->addChild(layer_, kDialogZ, DialogTag::kLayer);
        layer_->scheduleUpdate();
    }
    if (!showing_ && !waiting_.empty()) {
        show();
    }
    if (showing_ && !scriptedAnswers_.empty()) {
        const bool yes = scriptedAnswers_.front();
        scriptedAnswers_.pop_front();
        answer(yes);
    }
}

void GameDialogs::show() {
    showing_ = std::make_unique<DialogRequest>(std::move(waiting_.front()));
    waiting_.pop_front();
    layer_ = DialogLayer::create(*showing_);
    Director::instance().getRunningScene()->addChild(layer_, kDialogZ, DialogTag::kLayer);
    if (!showing_->question && showing_->textLength == 0) {
        Log::print("%s", logLine(*showing_).c_str());
    }
    listen();
}

void GameDialogs::answer(bool yes) {
    const std::unique_ptr<DialogRequest> answered = std::move(showing_);
    if (answered->question || answered->textLength > 0) {
        Log::print("%s -> %s", logLine(*answered).c_str(), yes ? "yes" : "no");
    }
    // What was typed is not logged: it may be a code that signs a device in.
    const std::string typed = layer_->enteredText();
    layer_->removeFromParentAndCleanup(true);
    layer_.reset();
    pressed_ = nullptr;
    stopListening();
    if (answered->answeredText) {
        answered->answeredText(yes, typed);
    } else if (answered->answered) {
        answered->answered(answered->question ? yes : true);
    }
}

void GameDialogs::listen() {
    if (touches_) {
        return;
    }
    EventDispatcher& events = Director::instance().getEventDispatcher();
    // Ahead of every listener of the scenes, their panels and lists.
    touches_ = EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [this](Touch* touch, Event* event) { return touchBegan(touch, event); };
    touches_->onTouchMoved = [this](Touch* touch, Event* event) { touchMoved(touch, event); };
    touches_->onTouchEnded = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    touches_->onTouchCancelled = [this](Touch* touch, Event* event) { touchCancelled(touch, event); };
    events.addEventListenerWithFixedPriority(touches_, INT_MIN);
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](KeyCode key, Event* event) { keyPressed(key, event); };
    keys_->onKeyReleased = [this](KeyCode key, Event* event) { keyReleased(key, event); };
    events.addEventListenerWithFixedPriority(keys_, INT_MIN);
}

void GameDialogs::stopListening() {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    if (touches_) {
        events.removeEventListener(touches_);
        touches_.reset();
    }
    if (keys_) {
        events.removeEventListener(keys_);
        keys_.reset();
    }
    keysDown_.clear();
}

// Every finger is the dialog's while it shows: the backdrop takes what misses the buttons.
bool GameDialogs::touchBegan(Touch* touch, Event*) {
    if (!showing_) {
        return false;
    }
    pressed_ = layer_->buttonAt(touch->getLocation());
    if (pressed_) {
        pressed_->selected();
    }
    return true;
}

void GameDialogs::touchMoved(Touch* touch, Event*) {
    if (!showing_ || !pressed_) {
        return;
    }
    if (layer_->buttonAt(touch->getLocation()) == pressed_) {
        pressed_->selected();
    } else {
        pressed_->unselected();
    }
}

void GameDialogs::touchEnded(Touch* touch, Event*) {
    if (!showing_ || !pressed_) {
        return;
    }
    MenuItemSprite* released = layer_->buttonAt(touch->getLocation());
    pressed_->unselected();
    if (released == pressed_) {
        answer(DialogLayer::answerOf(*released));
    }
    pressed_ = nullptr;
}

void GameDialogs::touchCancelled(Touch*, Event*) {
    if (pressed_) {
        pressed_->unselected();
        pressed_ = nullptr;
    }
}

// A key answers as it comes up, and only one that went down over the dialog: its release would
// otherwise reach the scene behind it, or a key held since before the dialog would answer it.
void GameDialogs::keyPressed(KeyCode key, Event* event) {
    if (showing_) {
        keysDown_.insert(key);
        event->stopPropagation();
    }
}

void GameDialogs::keyReleased(KeyCode key, Event* event) {
    if (!showing_) {
        return;
    }
    event->stopPropagation();
    if (!keysDown_.erase(key)) {
        return;
    }
    if (key == KeyCode::Enter) {
        answer(true);
    } else if (key == KeyCode::Back) {
        answer(false);
    }
}
