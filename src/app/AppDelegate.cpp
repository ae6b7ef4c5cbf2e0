#include "app/AppDelegate.h"

#include "app/GameView.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/EventSender.h"
#include "online/FacebookHelper.h"
#include "platform/AppiraterHelper.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

// Said once, on the launch that found the damage: from then on the new save is sound.
void tellOfADamagedSave() {
    const std::string& keptAs = GameData.database->damagedSaveKeptAs();
    if (!keptAs.empty()) {
        MessageBox(string_format("Your saved progress could not be read. It was kept as %s.", keptAs.c_str()),
                   "Vialora");
    }
}

}  // namespace

AppDelegate::AppDelegate(GameView& view, SceneFactory firstScene)
    : view_(view), firstScene_(std::move(firstScene)) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    view_.setContextAttributes(GameView::ContextAttributes{});
    if (!view_.exists()) {
        view_.create("My Game");
    }

    const Size frame = view_.frameSize();
    director.setWinSize(frame);
    GameData.setDeviceSize(frame.width, frame.height);
    tellOfADamagedSave();
    director.setContentScaleFactor(GameData.contentScaleFactor);
    startEventUpload();

    FacebookHelper::Init();
    AppiraterHelper::AppLaunched(false);
    director.setAnimationInterval(1.0 / 60.0);
    director.runWithScene(firstScene_());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director& director = Director::instance();
    // Told while the engine still runs, so coming back finds the level paused, not playing.
    director.getEventDispatcher().dispatchCustomEvent(AppEvent::kPlayerAway);
    director.stopAnimation();
    director.pause();
}

void AppDelegate::applicationWillEnterForeground() {
    Director& director = Director::instance();
    director.resume();
    director.startAnimation();
}

void AppDelegate::applicationLostFocus() {
    Director::instance().getEventDispatcher().dispatchCustomEvent(AppEvent::kPlayerAway);
}

void AppDelegate::applicationCloseRequested() {
    Director& director = Director::instance();
    CloseRequest request;
    director.getEventDispatcher().dispatchCustomEvent(AppEvent::kCloseRequested, &request);
    if (!request.keptOpen) {
        Log::print("The window was closed: the game ends");
        director.end();
    }
}

void AppDelegate::startEventUpload() {
    // The device id and version are read here, before the thread starts, so its first pass
    // already sends them (the splash fills GameData's copies later).
    EventSender::Options options;
    options.serverUrl = GameData.serverUrl;
    options.deviceId = OSHelper::getDeviceId();
    options.appVersion = OSHelper::getAppVersion();
    options.isPaused = [] { return Director::instance().isPaused(); };
    eventSender_ = std::make_unique<EventSender>(*GameData.database, std::move(options));
    eventSender_->start();
}
