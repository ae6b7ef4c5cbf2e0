/*
 * Assembles the map's scene and runs its life from set-up to exit. scene() runs init on a new map,
 * puts it into a scene and then adds the tabs and the settings button. Custom events are listened
 * to from construction until onExit, touches and the mouse from onEnter until onExit. In between,
 * update advances the map's own clock, follows changes of the window size and refreshes the tabs
 * every frame.
 */
#include "map/MapScene.h"

#include "engine/Director.h"
#include "engine/EventListenerCustom.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "map/MapSocial.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"

namespace {

constexpr const char* kMapMusic = "Audio/Ruz Ezivizo.mp3";
constexpr float kNanosPerSecond = 1e9f;

}  // namespace

std::shared_ptr<Scene> MapScene::scene() {
    auto scene = Scene::create();
    auto map = std::make_shared<MapScene>();
    map->init();
    scene->addChild(map);
    map->buildTabs(*scene);
    if (MapSocial::hasFacebookInfo()) {
        Log::print("facebook is logged in...");
        map->startSocialDownloads();
    } else {
        Log::print("!!!facebook is NOT logged in...");
        map->showFacebookButton(true);
    }
    map->buildSettingsButton(*scene);
    return scene;
}

MapScene::MapScene() {
    registerListeners();
}

// For a map that never ran onExit. After an onExit the list is empty and this finds nothing to
// remove.
MapScene::~MapScene() {
    removeObservers();
    EventDispatcher& events = Director::instance().getEventDispatcher();
    for (const auto& listener : customListeners) {
        events.removeEventListener(listener);
    }
}

void MapScene::registerListeners() {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    // The listener calls back through a plain this, so it has to be removed before the map is
    // destroyed.
    const auto listen = [this, &events](const char* name, void (MapScene::*answer)()) {
        auto listener =
            EventListenerCustom::create(name, [this, answer](EventCustom*) { (this->*answer)(); });
        events.addEventListenerWithFixedPriority(listener, 1);
        return listener;
    };
    customListeners = {listen("event_message_refresh_yes", &MapScene::OnRefreshYes),
                       listen("event_message_refresh_no", &MapScene::OnRefreshNo),
                       listen("event_message_ask_tokens", &MapScene::OnAskTokens),
                       listen("event_message_do_nothing", &MapScene::OnDoNothing),
                       listen("event_message_quit_yes", &MapScene::OnQuitYes),
                       listen("event_message_quit_no", &MapScene::OnDoNothing)};
    fbStateListener = listen("FbStateChanged", &MapScene::OnFbStateChanged);
}

// The reset makes a second call harmless, as happens when the destructor follows onExit.
void MapScene::removeObservers() {
    if (fbStateListener) {
        Director::instance().getEventDispatcher().removeEventListener(fbStateListener);
        fbStateListener.reset();
    }
}

bool MapScene::init() {
    setKeyboardEnabled(true);
    calculateTileScale();
    playMapMusic();
    setAnchorPoint({0, 0});
    loadXML();
    addBackground();
    placeInWindow(Director::instance().getWinSize());
    showPrompts();
    // Whatever was set in these flags before or during the set-up is dropped; from here on a set
    // flag counts.
    GameData.userDataUpdated = false;
    GameData.notificationsUpdated = false;
    scheduleUpdate();
    return true;
}

// The tile scale comes from the height of one potion image and the cell size for the screen. An
// image that cannot be loaded counts as height 0.
void MapScene::calculateTileScale() {
    auto reference = Sprite::create(GameData.getResourcePath("Potions/green_potion.png"));
    const int height = reference ? static_cast<int>(reference->getBoundingBox().size.height) : 0;
    tileScale = tileScaleFor(
        static_cast<float>(cellSizeForScreen(GameData.portraitSize.width, GameData.landscapeSize.height)),
        height);
}

void MapScene::playMapMusic() const {
    AudioEngine& audio = Audio::get();
    // The volume is set even when music is already playing, so the current setting takes effect
    // without restarting the track. With music off the track still runs, at volume 0.
    audio.setBackgroundMusicVolume(GameData.get_MusicOn() ? GameData.musicVolume : 0.0f);
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic(kMapMusic, true);
    }
}

void MapScene::onEnter() {
    Layer::onEnter();
    // One listener, ahead of the map's own buttons and the tabs (whose menus take no touches of
    // their own): the map decides whether a finger drags it or presses a button.
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setMouseEnabled(true);
}

// Listeners are registered in the constructor and not in onEnter, so a map that has left the stage
// gets no custom events if it is entered again.
void MapScene::onExit() {
    EventDispatcher& events = Director::instance().getEventDispatcher();
    for (const auto& listener : customListeners) {
        events.removeEventListener(listener);
    }
    customListeners.clear();
    setTouchEnabled(false);
    setMouseEnabled(false);
    removeObservers();
    Layer::onExit();
}

void MapScene::update(float dt) {
    now += static_cast<int64_t>(dt * kNanosPerSecond);
    GameData.UpdateTokens();
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWindowSize.width || window.height != lastWindowSize.height) {
        // Until a size has been recorded, the map stays where init placed it and just the tabs are
        // laid out.
        if (lastWindowSize.width > 0) {
            placeInWindow(window);
        }
        lastWindowSize = window;
        layoutTabs(window);
    }
    refreshTabs();
    pollWorkerFlags();
    // A finger held still is no flick: the fling measures from where the map rests now.
    constexpr int64_t kStillNanos = 20'000'000;
    // At 60 frames a second a frame adds about 16.7 ms, so one frame without a move stays under
    // the limit and the second, at about 33 ms, resets the start.
    if (now - lastMoveTime > kStillNanos) {
        touchStartPos = lastPos = getPosition();
        lastMoveTime = now;
    }
}

// Null while the map has no parent or its parent is not a Scene, so callers must check.
Scene* MapScene::runningScene() const {
    return dynamic_cast<Scene*>(getParent());
}
