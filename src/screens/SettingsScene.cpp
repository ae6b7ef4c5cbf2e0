#include "screens/SettingsScene.h"

#include <algorithm>
#include <cmath>

#include "app/SceneParts.h"
#include "app/SceneTable.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountFriends.h"
#include "online/FacebookHelper.h"
#include "online/GameMessages.h"
#include "platform/BackgroundTasks.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "screens/SettingsAccountRows.h"
#include "screens/TestDeviceGesture.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr int kButtonZ = 62;
// The account group's top line, below the panel's centre in layout units.
constexpr float kAccountTop = -78.0f;

float u() {
    return GameData.layoutScale;
}

// The slider's whole steps (0 to 10); a volume of 0.7 is step 7 although 10 × 0.7f is a hair below 7.
int volumeStep(float volume) {
    return static_cast<int>(std::lround(10.0f * volume));
}

int sliderStep(const ControlSlider& slider) {
    return static_cast<int>(std::floor(slider.getValue() + 1e-4f));
}

LabelPtr bitmapText(const std::string& text, eFontSize size) {
    return Label::createWithBMFont(GameData.GetFontPath(size), text);
}

void registerTestDevice() {
    BackgroundTasks::run([] {
        const bool registered = postThread();
        Director::instance().postToMainThread([registered] {
            MessageBox(registered ? "Device has been set as a test device."
                                  : "The device could not be registered as a test device. Try again later.",
                       "Test Device");
        });
    });
}

}  // namespace

struct SettingsScene::VolumeRow {
    const char* caption;
    int captionTag;
    int valueTag;
    int sliderTag;
    int muteLabelTag;
    float volume;
    bool on;
    float captionY;  // above the panel's centre, in layout units
    float sliderY;
    float muteY;
    void (SettingsScene::*changed)(ControlSlider&);
    void (SettingsScene::*mute)(Node*);
    std::shared_ptr<MenuItem> SettingsScene::*item;
};

std::shared_ptr<Scene> SettingsScene::scene() {
    auto scene = Scene::create();
    auto layer = std::make_shared<SettingsScene>();
    scene->addChild(layer);
    return scene;
}

TestDeviceGesture& SettingsScene::testDeviceGesture() {
    static TestDeviceGesture gesture;
    return gesture;
}

void SettingsScene::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    tileScale = SceneParts::sceneTileScale();
    const Size window = Director::instance().getWinSize();
    const float side = 1.1f * std::max(window.width, window.height);
    addChild(LayerColor::create({0, 100, 180, 255}, side, side), -5, kBackdrop);

    const float board = SceneParts::boardSide();
    auto panel = LayerColor::create({0, 50, 90, 100}, board, board);
    addChild(panel, 999, kPanel);
    addMusicSlider();
    addSoundSlider();

    const float half = board / 2;
    const auto addLine = [&](const std::string& text, float y) {
        auto line = bitmapText(text, FONT_SIZE_1);
        line->setScale(0.9f);
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(half - 80 * u(), half + y);
        panel->addChild(line, 1);
    };
    addLine(string_format("You have %d Level Continues", GameData.continues), -40 * u());
    addLine("(5 extra moves or + 30 seconds)", -60 * u());
    auto title = bitmapText("Settings", FONT_SIZE_2);
    title->setPosition(half, half + 145 * u());
    panel->addChild(title, 1, kTitle);
    addFullscreenButton(*panel);
    SettingsAccountRows::add(*panel, kAccountTop * u(), u(),
                             [] { SceneTable::replaceWith(SceneId::Settings); });
    addSignOutButton(*panel);
    identityChanged = Director::instance().getEventDispatcher().addCustomEventListener(
        FacebookHelper::kStateChangedEvent, [](EventCustom*) { SceneTable::replaceWith(SceneId::Settings); });

    // The corner buttons sit in the scene, above the layer.
    if (Node* scene = getParent()) {
        auto main =
            SceneParts::bubbleButton(0.26f, 0.21f, tileScale, [this](Node* sender) { onBack(sender); });
        SceneParts::addBubbleCaption(*main, "Main", tileScale, 0.66f);
        SceneParts::addBubbleCaption(*main, "Menu", tileScale, 0.33f);
        scene->addChild(Menu::create(main), kButtonZ, kMainMenu);
        auto credits =
            SceneParts::bubbleButton(0.26f, 0.21f, tileScale, [this](Node* sender) { onCredits(sender); });
        SceneParts::addBubbleCaption(*credits, "Credits", tileScale, 0.5f);
        scene->addChild(Menu::create(credits), kButtonZ, kCreditsMenu);
    }
    scheduleUpdate();
    lastWinSize = {};
    update(0);
}

void SettingsScene::addMusicSlider() {
    addVolumeRow({"Music Vol", kMusicCaption, kMusicValue, kMusicSlider, kMusicMuteLabel,
                  GameData.musicVolume, GameData.get_MusicOn(), 110, 80, 100,
                  &SettingsScene::OnMusicSliderChanged, &SettingsScene::onMusicMute,
                  &SettingsScene::musicMuteItem});
}

void SettingsScene::addSoundSlider() {
    addVolumeRow({"Sound Vol", kSoundCaption, kSoundValue, kSoundSlider, kSoundMuteLabel,
                  GameData.soundFxVolume, GameData.get_SoundOn(), 30, 0, 20,
                  &SettingsScene::OnSoundSliderChanged, &SettingsScene::onSoundFXMute,
                  &SettingsScene::soundMuteItem});
}

void SettingsScene::addVolumeRow(const VolumeRow& row) {
    Node& board = *panel();
    const float half = board.getContentSize().width / 2;
    auto caption = bitmapText(row.caption, FONT_SIZE_2);
    caption->setPosition(half - 16 * u(), half + row.captionY * u());
    board.addChild(caption, 1001, row.captionTag);
    auto value = bitmapText(string_format("%d", volumeStep(row.volume)), FONT_SIZE_2);
    value->setPosition(half + 70 * u(), half + row.captionY * u());
    board.addChild(value, 1001, row.valueTag);

    const std::string sliderImage = GameData.getResourcePath("slider.png");
    auto slider = ControlSlider::create(sliderImage, sliderImage, GameData.getResourcePath("eOrbCenter.png"));
    float sliderLeft = half;
    if (slider) {
        slider->setPosition(half, half + row.sliderY * u());
        slider->setMinimumValue(0);
        slider->setMaximumValue(10);
        slider->setValue(static_cast<float>(volumeStep(row.volume)));
        const auto changed = row.changed;
        slider->setValueChangedCallback([this, changed](ControlSlider& moved) { (this->*changed)(moved); });
        board.addChild(slider, 1001, row.sliderTag);
        sliderLeft = half - slider->getContentSize().width / 2;
    }

    const auto mute = row.mute;
    auto button = SceneParts::bubbleButton(0.26f, 0.21f, tileScale,
                                           [this, mute](Node* sender) { (this->*mute)(sender); });
    auto label = SceneParts::addBubbleCaption(*button, row.on ? "Mute" : "Unmute", tileScale, 0.5f);
    label->setTag(row.muteLabelTag);
    auto menu = Menu::create(button);
    menu->setPosition(sliderLeft - button->getContentSize().width / 2 - 5 * u(), half + row.muteY * u());
    board.addChild(menu, 1001);
    this->*row.item = button;
}

void SettingsScene::addSignOutButton(Node& board) {
    const Color3B blue{59, 89, 152};
    fbLogoutItem = MenuItemSprite::create(SceneParts::blankRectangle(150 * u(), 26 * u(), blue),
                                          SceneParts::blankRectangle(150 * u(), 26 * u(), blue), nullptr,
                                          [this](Node* sender) { onFbLogout(sender); });
    auto label = bitmapText("Sign out", FONT_SIZE_1);
    label->setScale(0.75f);
    const Size size = fbLogoutItem->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    fbLogoutItem->addChild(label, 1);
    fbLogoutItem->setVisible(GameData.HasFacebookInfo());
    auto menu = Menu::create(fbLogoutItem);
    // The account group's last row, on the right.
    const float half = board.getContentSize().width / 2;
    menu->setPosition(half + 78 * u(), half + (kAccountTop - SettingsAccountRows::kLastRowBelowTop) * u());
    board.addChild(menu, 3, kLogoutMenu);
}

void SettingsScene::addFullscreenButton(Node& board) {
    if (!OSHelper::hasWindow()) {
        return;
    }
    const Color3B blue{59, 89, 152};
    auto item = MenuItemSprite::create(SceneParts::blankRectangle(90 * u(), 24 * u(), blue),
                                       SceneParts::blankRectangle(90 * u(), 24 * u(), blue), nullptr,
                                       [](Node*) { OSHelper::toggleFullscreen(); });
    auto label = bitmapText("", FONT_SIZE_1);
    label->setScale(0.6f);
    label->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(label, 1, kFullscreenLabel);
    auto menu = Menu::create(item);
    const float half = board.getContentSize().width / 2;
    // Beside the title: the window's one setting.
    menu->setPosition(half + 118 * u(), half + 145 * u());
    board.addChild(menu, 3, kFullscreenMenu);
    showFullscreen();
}

void SettingsScene::showFullscreen() {
    Node* menu = panel()->getChildByTag(kFullscreenMenu);
    Node* item = menu ? menu->getChildren().front().get() : nullptr;
    if (auto* label = item ? dynamic_cast<Label*>(item->getChildByTag(kFullscreenLabel)) : nullptr) {
        label->setString(OSHelper::isFullscreen() ? "Fullscreen: On" : "Fullscreen: Off");
    }
}

void SettingsScene::setMuteLabel(int tag, bool on) {
    const auto& item = tag == kMusicMuteLabel ? musicMuteItem : soundMuteItem;
    if (auto* label = item ? dynamic_cast<Label*>(item->getChildByTag(tag)) : nullptr) {
        label->setString(on ? "Mute" : "Unmute");
    }
}

void SettingsScene::OnMusicSliderChanged(ControlSlider& slider) {
    const int step = sliderStep(slider);
    if (step == volumeStep(GameData.musicVolume)) {
        return;
    }
    GameData.musicVolume = static_cast<float>(step) / 10.0f;
    GameData.database->SetVarAsFloat("music_volume", GameData.musicVolume);
    static_cast<Label*>(panel()->getChildByTag(kMusicValue))->setString(string_format("%d", step));
    Audio::get().setBackgroundMusicVolume(GameData.musicVolume);
    GameData.put_MusicOn(true);
    setMuteLabel(kMusicMuteLabel, true);
}

void SettingsScene::OnSoundSliderChanged(ControlSlider& slider) {
    const int step = sliderStep(slider);
    if (step == volumeStep(GameData.soundFxVolume)) {
        return;
    }
    GameData.soundFxVolume = static_cast<float>(step) / 10.0f;
    GameData.database->SetVarAsFloat("soundfx_volume", GameData.soundFxVolume);
    static_cast<Label*>(panel()->getChildByTag(kSoundValue))->setString(string_format("%d", step));
    GameData.put_SoundOn(true);
    setMuteLabel(kSoundMuteLabel, true);
}

void SettingsScene::onMusicMute(Node*) {
    const bool on = !GameData.get_MusicOn();
    GameData.put_MusicOn(on);
    Audio::get().setBackgroundMusicVolume(on ? GameData.musicVolume : 0.0f);
    setMuteLabel(kMusicMuteLabel, on);
}

void SettingsScene::onSoundFXMute(Node*) {
    const bool on = !GameData.get_SoundOn();
    GameData.put_SoundOn(on);
    setMuteLabel(kSoundMuteLabel, on);
    if (testDeviceGesture().tap(GameData.clock().monotonicSeconds())) {
        registerTestDevice();
    }
}

void SettingsScene::onFbLogout(Node*) {
    if (!GameData.account.exists() || GameData.fbId != GameData.account.playerId) {
        FbHelper.Logout();
        fbLogoutItem->setVisible(false);
        return;
    }
    AccountFriends::signOut([](bool signedOut) {
        if (signedOut) {
            SceneTable::replaceWith(SceneId::Settings);
        }
    });
}

void SettingsScene::onExit() {
    if (identityChanged) {
        Director::instance().getEventDispatcher().removeEventListener(identityChanged);
        identityChanged.reset();
    }
    Layer::onExit();
}

void SettingsScene::onCredits(Node*) {
    SceneTable::replaceWith(SceneId::Credits);
}

void SettingsScene::onBack(Node*) {
    SceneTable::replaceWith(SceneId::Map);
}

void SettingsScene::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) {
        onBack(nullptr);
    }
}

void SettingsScene::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWinSize.width || window.height != lastWinSize.height) {
        lastWinSize = window;
        layOut(window);
        // F11 or the button: the window's size changes either way.
        showFullscreen();
    }
}

void SettingsScene::layOut(Size window) {
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    Log::print(w > h ? "landscape mode %d x %d" : "portrait mode %d x %d", w, h);
    Node* scene = getParent();
    if (scene == nullptr) {
        return;
    }
    // The panel and the corner buttons beside it fit the window at any size.
    Size beside;
    for (const int tag : {kMainMenu, kCreditsMenu}) {
        if (Node* menu = scene->getChildByTag(tag)) {
            const Size button = menu->getChildren().front()->getContentSize();
            beside = {std::max(beside.width, button.width + SceneParts::cornerInset()),
                      std::max(beside.height, button.height + SceneParts::cornerInset())};
        }
    }
    const Size view = SceneParts::fitToWindow(
        *scene, SceneParts::roomAroundBoard(beside, window.width > window.height), window);
    setContentSize(view);
    if (Node* backdrop = getChildByTag(kBackdrop)) {
        const float side = 1.1f * std::max(view.width, view.height);
        backdrop->setContentSize({side, side});
    }
    const float board = SceneParts::boardSide();
    panel()->setPosition(std::trunc((view.width - board) / 2), std::trunc((view.height - board) / 2));
    const auto place = [&](int tag, bool right) {
        if (Node* menu = scene->getChildByTag(tag)) {
            const Size button = menu->getChildren().front()->getContentSize();
            menu->setPosition(right ? SceneParts::bottomRight(view, button)
                                    : SceneParts::bottomLeft(view, button));
        }
    };
    place(kMainMenu, true);
    place(kCreditsMenu, false);
}
