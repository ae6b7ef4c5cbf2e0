/*
 * Builds the settings once on entry: a backdrop, a panel filled row by row, and two corner menus
 * that belong to the scene rather than the layer. Sliders and mute buttons write to the game data
 * and update their labels by tag, while changes of identity replace the whole scene. Each frame
 * compares the window size with the last one and, on a difference, fits the scene, spreads the
 * panel's groups and places the corner menus.
 */
#include "screens/SettingsScene.h"
#include "app/LayoutUnit.h"

#include <algorithm>
#include <cmath>

#include "app/LabelFit.h"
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
#include "screens/SettingsRows.h"
#include "screens/TestDeviceGesture.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr int kButtonZ = 62;
// Rows of the panel in layout units.
constexpr float kSliderRow = 34;
constexpr float kButtonRow = 32;
constexpr float kMuteWidth = 90;
// The share of an upright window's spare height that goes between the panel's groups.
constexpr float kSpreadShare = 0.8f;

// The slider's whole steps (0 to 10); a volume of 0.7 is step 7 although 10 × 0.7f is a hair below 7.
int volumeStep(float volume) {
    return static_cast<int>(std::lround(10.0f * volume));
}

// The tiny addition keeps a value just below a whole step from dropping one: 6.99995 gives 7,
// while 6.5 still gives 6.
int sliderStep(const ControlSlider& slider) {
    return static_cast<int>(std::floor(slider.getValue() + 1e-4f));
}

// The registration runs in the background, and its result is copied into a second task because the
// message box has to be opened on the main thread.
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

// What differs between the music and sound rows. Member pointers let one builder connect either
// row to its own handlers and store the mute button in the right field.
struct SettingsScene::VolumeRow {
    const char* caption;
    int captionTag;
    int valueTag;
    int sliderTag;
    int muteLabelTag;
    float volume;
    bool on;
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

// One gesture is shared by all instances of the scene, so taps already counted survive when the
// settings replace themselves.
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

    auto panel = Node::create();
    // The height stays 0 while rows are added, because they are placed relative to the panel's
    // top; closing sets the real one.
    panel->setContentSize({SceneParts::boardSide(), 0});
    // Added before the rows, since the fullscreen row already looks the panel up to set its
    // caption.
    addChild(panel, 999, kPanel);
    SettingsRows rows(*panel, u());
    rows.title("Settings", kTitle);
    rows.heading("Sound");
    addMusicSlider(rows);
    addSoundSlider(rows);
    addFullscreenRow(rows);
    rows.heading("Account");
    // The account rows are laid first, as an argument, and the y they return puts the sign-out
    // button on their last row. Actions that change the account build the settings anew instead of
    // editing rows.
    addSignOutButton(rows,
                     SettingsAccountRows::add(rows, [] { SceneTable::replaceWith(SceneId::Settings); }));
    rows.heading("Continues");
    rows.line(string_format("You have %d Level Continues", GameData.continues), -1);
    rows.line("(5 extra moves or + 30 seconds)", -1);
    // Every row must be in the panel by now: one added later would be neither raised nor moved
    // when the groups spread.
    groups = rows.close();
    // A sign-in can finish while the settings are open, and the new scene then reads the new
    // identity. The listener is kept so that leaving can remove it.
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
    // Clearing the remembered size makes the direct update see a change, so everything is in place
    // before the first scheduled one.
    lastWinSize = {};
    update(0);
}

void SettingsScene::addMusicSlider(SettingsRows& rows) {
    addVolumeRow(rows, {"Music", kMusicCaption, kMusicValue, kMusicSlider, kMusicMuteLabel,
                        GameData.musicVolume, GameData.get_MusicOn(), &SettingsScene::OnMusicSliderChanged,
                        &SettingsScene::onMusicMute, &SettingsScene::musicMuteItem});
}

void SettingsScene::addSoundSlider(SettingsRows& rows) {
    addVolumeRow(rows, {"Sound effects", kSoundCaption, kSoundValue, kSoundSlider, kSoundMuteLabel,
                        GameData.soundFxVolume, GameData.get_SoundOn(), &SettingsScene::OnSoundSliderChanged,
                        &SettingsScene::onSoundFXMute, &SettingsScene::soundMuteItem});
}

// The caption and the step above the slider's two ends, the mute button at the slider's right.
void SettingsScene::addVolumeRow(SettingsRows& rows, const VolumeRow& row) {
    Node& board = rows.panel();
    const float captionY = rows.next(kButtonRow - 8);
    const float sliderY = rows.next(kSliderRow);

    const float gap = SettingsRows::kButtonGap * u();
    const float muteWidth = kMuteWidth * u();
    const std::string sliderImage = GameData.getResourcePath("slider.png");
    auto slider = ControlSlider::create(sliderImage, sliderImage, GameData.getResourcePath("eOrbCenter.png"));
    // The thumb at either end stays inside the rows. The Mute button keeps its width, room for a
    // caption as large as the other buttons' own, so on a narrow panel the slider is drawn smaller.
    float sliderRight = rows.left();
    if (slider) {
        const float thumb = slider->getThumb() ? slider->getThumb()->getContentSize().width : 0;
        const float width = slider->getContentSize().width;
        const float room = rows.right() - rows.left() - muteWidth - gap;
        // Half a thumb sticks out at either end, so the whole thumb counts towards the width. A
        // slider of 200 with a thumb of 40 in a room of 204 is scaled by 0.85, and its centre lies
        // 102 from the left edge. It is never enlarged.
        const float scale = width + thumb > room && room > 0 ? room / (width + thumb) : 1.0f;
        slider->setScale(scale);
        slider->setPosition(rows.left() + scale * (thumb / 2 + width / 2), sliderY);
        slider->setMinimumValue(0);
        slider->setMaximumValue(10);
        slider->setValue(static_cast<float>(volumeStep(row.volume)));
        // The handler pointer is copied because the row description is a temporary that ends with
        // this call, while the callback lives as long as the slider. It is installed after the
        // starting value, so setting up the slider does not run it.
        const auto changed = row.changed;
        slider->setValueChangedCallback([this, changed](ControlSlider& moved) { (this->*changed)(moved); });
        board.addChild(slider, 1001, row.sliderTag);
        sliderRight = rows.left() + scale * (thumb + width);
    }
    // The caption leaves room for the step "10" at the slider's end.
    rows.lineAt(row.caption, captionY, sliderRight - rows.left() - 24 * u(), row.captionTag);
    auto value = rowLine(string_format("%d", volumeStep(row.volume)), 0.8f, SettingsRows::kTextColour,
                         rows.right() - rows.left());
    // Anchored on its right edge, so "10" grows to the left and still ends with the slider.
    value->setAnchorPoint({1, 0.5f});
    value->setPosition(sliderRight, captionY);
    board.addChild(value, 1001, row.valueTag);

    const auto mute = row.mute;
    auto button = rows.button(row.on ? "Mute" : "Unmute", muteWidth, {0, 0},
                              [this, mute](Node* sender) { (this->*mute)(sender); });
    // The caption is a child of the button, and tagging it lets the text be switched later without
    // rebuilding the button.
    for (const auto& child : button->getChildren()) {
        if (dynamic_cast<Label*>(child.get())) {
            child->setTag(row.muteLabelTag);
        }
    }
    auto menu = Menu::create(button);
    // The menu carries the position and its item stays at 0, 0. Closing the rows therefore moves
    // the menu as a single row.
    menu->setPosition(rows.right() - muteWidth / 2, sliderY);
    board.addChild(menu, 1001);
    this->*row.item = button;
}

void SettingsScene::addSignOutButton(SettingsRows& rows, float y) {
    const float width = rows.buttonWidth(2);
    fbLogoutItem = rows.button("Sign out", width, {0, 0}, [this](Node* sender) { onFbLogout(sender); });
    // Hidden rather than left out, so the menu and the field exist in every state. When nobody is
    // signed in, another button occupies this place.
    fbLogoutItem->setVisible(GameData.HasFacebookInfo());
    auto menu = Menu::create(fbLogoutItem);
    // The account group's last row, on the right.
    menu->setPosition(rows.right() - width / 2, y);
    rows.panel().addChild(menu, 3, kLogoutMenu);
}

// Without a window to switch, the whole group is left out, heading included, and no gap is
// recorded for it.
void SettingsScene::addFullscreenRow(SettingsRows& rows) {
    if (!OSHelper::hasWindow()) {
        return;
    }
    rows.heading("Window");
    const float width = rows.buttonWidth(2);
    auto item = rows.button("Fullscreen: Off", width, {0, 0}, [](Node*) { OSHelper::toggleFullscreen(); });
    for (const auto& child : item->getChildren()) {
        if (dynamic_cast<Label*>(child.get())) {
            child->setTag(kFullscreenLabel);
        }
    }
    auto menu = Menu::create(item);
    menu->setPosition(rows.left() + width / 2, rows.next(kButtonRow));
    rows.panel().addChild(menu, 3, kFullscreenMenu);
    // The caption above is only a starting text; this sets it to the actual state.
    showFullscreen();
}

void SettingsScene::showFullscreen() {
    // The menu is absent where the row was left out, so each step of the lookup tolerates null.
    Node* menu = panel()->getChildByTag(kFullscreenMenu);
    Node* item = menu ? menu->getChildren().front().get() : nullptr;
    if (auto* label = item ? dynamic_cast<Label*>(item->getChildByTag(kFullscreenLabel)) : nullptr) {
        label->setString(OSHelper::isFullscreen() ? "Fullscreen: On" : "Fullscreen: Off");
    }
}

void SettingsScene::setMuteLabel(int tag, bool on) {
    // Any tag other than the music one selects the sound button.
    const auto& item = tag == kMusicMuteLabel ? musicMuteItem : soundMuteItem;
    if (auto* label = item ? dynamic_cast<Label*>(item->getChildByTag(tag)) : nullptr) {
        label->setString(on ? "Mute" : "Unmute");
    }
}

void SettingsScene::OnMusicSliderChanged(ControlSlider& slider) {
    const int step = sliderStep(slider);
    // Dragging reports values between steps as well. Only a new whole step is saved and shown: at
    // volume 0.7, a move to 7.3 changes nothing, not even the mute state.
    if (step == volumeStep(GameData.musicVolume)) {
        return;
    }
    GameData.musicVolume = static_cast<float>(step) / 10.0f;
    GameData.database->SetVarAsFloat("music_volume", GameData.musicVolume);
    // The cast is unchecked and relies on this tag belonging to the value label made with the row.
    static_cast<Label*>(panel()->getChildByTag(kMusicValue))->setString(string_format("%d", step));
    Audio::get().setBackgroundMusicVolume(GameData.musicVolume);
    // Choosing a new step also ends muting, so the button has to offer "Mute" again.
    GameData.put_MusicOn(true);
    setMuteLabel(kMusicMuteLabel, true);
}

void SettingsScene::OnSoundSliderChanged(ControlSlider& slider) {
    const int step = sliderStep(slider);
    if (step == volumeStep(GameData.soundFxVolume)) {
        return;
    }
    // Steps are stored as tenths, so step 7 becomes 0.7 and rounds back to 7 when the settings
    // open again.
    GameData.soundFxVolume = static_cast<float>(step) / 10.0f;
    GameData.database->SetVarAsFloat("soundfx_volume", GameData.soundFxVolume);
    static_cast<Label*>(panel()->getChildByTag(kSoundValue))->setString(string_format("%d", step));
    GameData.put_SoundOn(true);
    setMuteLabel(kSoundMuteLabel, true);
}

void SettingsScene::onMusicMute(Node*) {
    const bool on = !GameData.get_MusicOn();
    GameData.put_MusicOn(on);
    // Muting silences the player but leaves the chosen volume alone, so unmuting returns to it and
    // the slider need not move.
    Audio::get().setBackgroundMusicVolume(on ? GameData.musicVolume : 0.0f);
    setMuteLabel(kMusicMuteLabel, on);
}

void SettingsScene::onSoundFXMute(Node*) {
    const bool on = !GameData.get_SoundOn();
    GameData.put_SoundOn(on);
    setMuteLabel(kSoundMuteLabel, on);
    // Every press counts as a tap, whichever way it switches the sound. The monotonic clock keeps
    // changes to the system time from affecting the gesture.
    if (testDeviceGesture().tap(GameData.clock().monotonicSeconds())) {
        registerTestDevice();
    }
}

void SettingsScene::onFbLogout(Node*) {
    // The same test as for the account rows, reversed. An identity without a matching account is
    // logged out at once and only the button disappears; a real account goes through its own
    // sign-out, and the settings are rebuilt only if that reports success.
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
    // The listener is registered with the director's dispatcher, not with this layer, so it has to
    // be removed here or it would still replace the scene after the player has left.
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
    // Runs every frame, but a change in either dimension is needed before anything is laid out.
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
    // The corner menus and the fitting both need the scene, so nothing is placed without a parent.
    if (scene == nullptr) {
        return;
    }
    // The panel and the corner buttons beside it fit the window at any size.
    Size beside;
    // Collects the larger width and height of the two buttons, each with the corner inset: a
    // button of 80 x 60 with an inset of 10 reserves 90 x 70.
    for (const int tag : {kMainMenu, kCreditsMenu}) {
        if (Node* menu = scene->getChildByTag(tag)) {
            const Size button = menu->getChildren().front()->getContentSize();
            beside = {std::max(beside.width, button.width + SceneParts::cornerInset()),
                      std::max(beside.height, button.height + SceneParts::cornerInset())};
        }
    }
    // The panel is as wide as the board and at least as tall as its rows.
    const float across = panel()->getContentSize().width;
    // A square window counts as upright.
    const bool upright = window.width <= window.height;
    Size room = SceneParts::roomAroundBoard(beside, !upright);
    // The room is worked out for a square board, so only the excess height is added: a panel 300
    // wide with rows 420 high needs 120 more. The height at closing is used, not the current one,
    // which may include an earlier spread.
    room.height += std::max(0.0f, groups.height - across);
    // From here on, positions are in the size returned by the fitting, not in that of the window.
    const Size view = SceneParts::fitToWindow(*scene, room, window);
    setContentSize(view);
    if (Node* backdrop = getChildByTag(kBackdrop)) {
        const float side = 1.1f * std::max(view.width, view.height);
        backdrop->setContentSize({side, side});
    }
    // A window with height to spare (upright) spreads the groups apart with most of it, and the
    // panel stands in the middle of the height above the corner buttons.
    spreadGroups(*panel(), groups, kSpreadShare * (view.height - room.height));
    // Read only after spreading, which changes the panel's height.
    const Size board = panel()->getContentSize();
    const float foot = upright ? beside.height : 0;
    // Upright, the buttons' height is kept free below: a view of 1000, a foot of 70 and a panel of
    // 800 put it at 135. Truncating keeps the panel on whole coordinates.
    panel()->setPosition(std::trunc((view.width - board.width) / 2),
                         std::trunc(foot + (view.height - foot - board.height) / 2));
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
