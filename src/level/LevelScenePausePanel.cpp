// The pause panel: the popups' dimmed cover over the window with a board-sized popup panel
// holding the level's title, the music and sound rows, the continues, Main and Restart, and the
// Play button where Pause was.
#include "app/LayoutUnit.h"
#include "app/PopupBackdrop.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/LevelScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr Color3B kPanelTextColour{0, 50, 150};

// The base of the panel's texts: captionLabel builds on it too, so a change of font lookup,
// alignment or colour here reaches the title, the rows and the buttons alike.
std::shared_ptr<Label> panelLabel(eFontSize size, const std::string& text) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(size), text, TextHAlignment::Center);
    label->setColor(kPanelTextColour);
    return label;
}

// The scale follows ts, for which the callers pass tileScale, so a caption shrinks and grows with
// the tiles; opacity 200 of 255 lets a little of the bubble through.
std::shared_ptr<Label> captionLabel(const std::string& text, float ts) {
    auto label = panelLabel(FONT_SIZE_1, text);
    label->setOpacity(200);
    label->setScale(ts * 0.95f);
    return label;
}

// Levels from 1000 up are bonus levels counted from 1: 999 gives "Playing - Level 999", while 1000
// gives "Playing - Bonus Level 1".
std::string titleOf(int level) {
    return level >= 1000 ? string_format("Playing - Bonus Level %d", level - 999)
                         : string_format("Playing - Level %d", level);
}

// Shows a volume of 0 to 1 on the slider's scale of 0 to 10. The cast cuts the fraction off, so
// 0.75 reads as 7.
std::string volumeText(float volume) {
    return string_format("%d", static_cast<int>(volume * 10));
}

// A null parent, a missing tag or a child that is not a Label leaves everything as it was, so
// callers can pass the result of a lookup unchecked.
void setText(Node* parent, int tag, const std::string& text) {
    if (auto* label = parent ? dynamic_cast<Label*>(parent->getChildByTag(tag)) : nullptr) {
        label->setString(text);
    }
}

}  // namespace

std::shared_ptr<MenuItemSprite> LevelScene::makeBubbleItem(float widthFactor, float heightFactor,
                                                           std::function<void(Node*)> action) {
    // Two separate bubbles are made because a node can hang under one parent at a time; the null
    // third sprite means no look of its own for a disabled item.
    auto item =
        MenuItemSprite::create(getBubbleSprite(widthFactor, heightFactor, 255),
                               getBubbleSprite(widthFactor, heightFactor, 150), nullptr, std::move(action));
    item->runAction(getSimpleBubbleActions());
    return item;
}

// The label hangs on the item under labelTag, which lets the mute and slider handlers find it
// later through the item and change its wording.
std::shared_ptr<MenuItemSprite> LevelScene::makeLabelledItem(float widthFactor, const std::string& text,
                                                             int labelTag,
                                                             std::function<void(Node*)> action) {
    auto item = makeBubbleItem(widthFactor, 0.21f, std::move(action));
    const Size size = item->getContentSize();
    auto label = captionLabel(text, tileScale);
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label, 1, labelTag);
    return item;
}

// Builds the panel once and keeps it in pausePanel without showing it; togglePause attaches and
// detaches it. It has to run before the first pause or slider change, since those use pausePanel
// unchecked.
void LevelScene::buildPausePanel() {
    pausePanel = PopupBackdrop::create();

    // The side of a square of nine tiles, as the board is 9 by 9 cells: tiles of 40 give 360.
    const float B = static_cast<float>(9 * tileSize);
    auto backdrop = Layer::create();
    backdrop->setContentSize({B, B});
    backdrop->setPosition(grid.GetLocation());
    // Comes after setContentSize because the image is scaled to the size the backdrop has at that
    // moment.
    addPanelImage(*backdrop);
    pausePanel->addChild(backdrop, 999, LevelTag::kPauseBackdrop);
    const float w = B;
    const float h = B;

    auto title = panelLabel(FONT_SIZE_2, titleOf(GameData.currentLevel));
    title->setPosition(w / 2, h * 0.9f);
    backdrop->addChild(title, 1);

    addVolumeRow(*backdrop, true);
    addVolumeRow(*backdrop, false);

    // Left empty here: togglePause writes the count at each opening. The left-middle anchor makes
    // this line and the explanation below start at the same x, however long the number gets.
    auto continues = panelLabel(FONT_SIZE_1, "");
    continues->setAnchorPoint({0, 0.5f});
    continues->setPosition(w / 2 - 80 * u(), h / 2 - 55 * u());
    continues->setScale(0.8f);
    backdrop->addChild(continues, 0, LevelTag::kContinuesLabel);
    auto explanation = panelLabel(FONT_SIZE_1, "(5 extra moves or + 30 seconds)");
    explanation->setAnchorPoint({0, 0.5f});
    explanation->setPosition(w / 2 - 80 * u(), h / 2 - 75 * u());
    explanation->setScale(0.8f);
    backdrop->addChild(explanation, 0);

    auto main = makeBubbleItem(0.26f, 0.21f, [this](Node* sender) { onMenu(sender); });
    const Size mainSize = main->getContentSize();
    auto mainLabel = captionLabel("Main", tileScale);
    // Two labels at about two thirds and one third of the height stack the words "Main" and "Menu"
    // inside one bubble.
    mainLabel->setPosition(mainSize.width / 2, mainSize.height * 0.66f);
    main->addChild(mainLabel, 1);
    auto menuLabel = captionLabel("Menu", tileScale);
    menuLabel->setPosition(mainSize.width / 2, mainSize.height * 0.33f);
    main->addChild(menuLabel, 1);
    auto restart = makeBubbleItem(0.24f, 0.21f, [this](Node* sender) { onReset(sender); });
    const Size restartSize = restart->getContentSize();
    auto restartLabel = captionLabel("Restart", tileScale);
    restartLabel->setPosition(restartSize.width / 2, restartSize.height / 2);
    restart->addChild(restartLabel, 1);
    auto choices = Menu::create(main, restart);
    choices->alignItemsHorizontallyWithPadding(50 * u());
    choices->setPosition(w / 2, 35 * u());
    backdrop->addChild(choices, 1001);

    // Added to the cover rather than the backdrop, so its position is not shifted by the grid's
    // location.
    pausePanel->addChild(makePauseMenu("Play"), LevelZ::kPauseMenu, LevelTag::kPauseMenu);
}

// The popups' panel image stretched over the board-sized backdrop, drawn opaque.
void LevelScene::addPanelImage(Node& backdrop) {
    auto panel = Sprite::create(GameData.getResourcePath("menu.png"));
    if (!panel) {
        Log::print("Pause panel: menu.png is missing; the panel is shown without it");
        return;
    }
    const Size image = panel->getContentSize();
    const Size room = backdrop.getContentSize();
    // Width and height are scaled separately, so the image fills the square whatever its
    // proportions: 200 by 100 on a side of 360 gives 1.8 and 3.6.
    panel->setScale(room.width / image.width, room.height / image.height);
    panel->setPosition(room.width / 2, room.height / 2);
    backdrop.addChild(panel, -1);
}

// One body serves both rows, music 70 units above the middle and sound on it. The callbacks
// capture the flag by value because they run long after this call has returned.
void LevelScene::addVolumeRow(Node& backdrop, bool music) {
    const float w = backdrop.getContentSize().width;
    const float h = backdrop.getContentSize().height;
    const float rowY = music ? h / 2 + 70 * u() : h / 2;
    const bool on = music ? GameData.musicOn : GameData.soundOn;
    const float volume = music ? GameData.musicVolume : GameData.soundFxVolume;

    // The wording names what a tap will do, not the present state. The item's plain pointer is
    // then kept in a field for later rewording, while the menu it joins keeps it alive.
    auto mute = makeLabelledItem(0.26f, on ? "Mute" : "Unmute",
                                 music ? LevelTag::kMusicMuteLabel : LevelTag::kSoundMuteLabel,
                                 [this, music](Node*) { music ? onMusicMute() : onSoundFXMute(); });
    (music ? musicMuteItem : soundMuteItem) = mute.get();
    auto muteMenu = Menu::create(mute);
    muteMenu->alignItemsHorizontallyWithPadding(20 * u());
    muteMenu->setPosition(w / 2 - 120 * u(), rowY);
    backdrop.addChild(muteMenu, 0);

    auto caption = panelLabel(FONT_SIZE_2, music ? "Music Vol" : "Sound Vol");
    caption->setPosition(w / 2 - 16 * u(), rowY + 10 * u());
    backdrop.addChild(caption, 1001, music ? LevelTag::kMusicCaption : LevelTag::kSoundCaption);
    auto value = panelLabel(FONT_SIZE_2, volumeText(volume));
    value->setPosition(w / 2 + 70 * u(), rowY + 10 * u());
    backdrop.addChild(value, 1001, music ? LevelTag::kMusicValue : LevelTag::kSoundValue);

    auto slider =
        ControlSlider::create(GameData.getResourcePath("slider.png"), GameData.getResourcePath("slider.png"),
                              GameData.getResourcePath("eOrbCenter.png"));
    // Without its images the row goes on with the mute button, caption and number already added.
    if (!slider) {
        return;
    }
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    slider->setValue(volume * 10);
    slider->setPosition(w / 2, rowY - 20 * u());
    // Registered last, so that setting the range and starting value cannot reach the handlers,
    // which may switch the music or sound back on.
    slider->setValueChangedCallback([this, music](ControlSlider& changed) {
        music ? OnMusicSliderChanged(changed) : OnSoundSliderChanged(changed);
    });
    backdrop.addChild(slider, 1001);
}

void LevelScene::OnMusicSliderChanged(ControlSlider& slider) {
    // The position is cut to a whole step: 7.9 becomes 7 and then 0.7. Dragging within one step
    // therefore gives the same volume and ends at the check below.
    const float volume = static_cast<float>(static_cast<int>(slider.getValue())) / 10.0f;
    if (volume == GameData.musicVolume) {
        return;
    }
    GameData.musicVolume = volume;
    // Moving the slider also unmutes, even when it is moved to 0, so the button's text is set back
    // to "Mute" below.
    GameData.put_MusicOn(true);
    Audio::get().setBackgroundMusicVolume(volume);
    Node* backdrop = pausePanel->getChildByTag(LevelTag::kPauseBackdrop);
    setText(backdrop, LevelTag::kMusicValue, volumeText(volume));
    setText(musicMuteItem, LevelTag::kMusicMuteLabel, "Mute");
}

// Works in steps like the music slider, but makes no audio call: the new volume goes to GameData
// alone.
void LevelScene::OnSoundSliderChanged(ControlSlider& slider) {
    const float volume = static_cast<float>(static_cast<int>(slider.getValue())) / 10.0f;
    if (volume == GameData.soundFxVolume) {
        return;
    }
    GameData.soundFxVolume = volume;
    Node* backdrop = pausePanel->getChildByTag(LevelTag::kPauseBackdrop);
    setText(backdrop, LevelTag::kSoundValue, volumeText(volume));
    GameData.put_SoundOn(true);
    setText(soundMuteItem, LevelTag::kSoundMuteLabel, "Mute");
}

// Muting sends 0 to the engine but leaves musicVolume and the shown number alone, so unmuting
// brings the earlier level back.
void LevelScene::onMusicMute() {
    GameData.put_MusicOn(!GameData.musicOn);
    Audio::get().setBackgroundMusicVolume(GameData.musicOn ? GameData.musicVolume : 0.0f);
    setText(musicMuteItem, LevelTag::kMusicMuteLabel, GameData.musicOn ? "Mute" : "Unmute");
}

void LevelScene::onSoundFXMute() {
    GameData.put_SoundOn(!GameData.soundOn);
    setText(soundMuteItem, LevelTag::kSoundMuteLabel, GameData.soundOn ? "Mute" : "Unmute");
}

void LevelScene::onPause(Node*) {
    togglePause();
}

// The volumes are stored as the panel closes, and when the level is left or restarted from it.
void LevelScene::storeVolumes() const {
    // One transaction keeps the two volumes together in the database. The on and off flags are not
    // part of it.
    GameData.database->Transaction([] {
        GameData.database->SetVarAsFloat("music_volume", GameData.musicVolume);
        GameData.database->SetVarAsFloat("soundfx_volume", GameData.soundFxVolume);
    });
}

void LevelScene::togglePause() {
    Scene* running = Director::instance().getRunningScene();
    AudioEngine& audio = Audio::get();
    if (!paused) {
        // The continues can change between two openings, so the text is renewed before the panel
        // is shown.
        Node* backdrop = pausePanel->getChildByTag(LevelTag::kPauseBackdrop);
        setText(backdrop, LevelTag::kContinuesLabel,
                string_format("You have %d Level Continues", GameData.continues));
        // Setting `paused` holds the board's touches (and stops the clock); the back key still
        // answers, and acts as Main on the open panel.
        paused = true;
        audio.pauseBackgroundMusic();
        if (running) {
            running->addChild(pausePanel, LevelZ::kPausePanel, LevelTag::kPausePanel);
        }
        return;
    }
    // The sliders change GameData at each step of a drag; writing here spares the database those
    // steps.
    storeVolumes();
    paused = false;
    audio.resumeBackgroundMusic();
    if (running) {
        // The panel outlives its removal because pausePanel still holds it. Passing false asks for
        // no clean-up, which matters because the bubbles' actions are started when the items are
        // built and not again on reopening.
        running->removeChildByTag(LevelTag::kPausePanel, false);
    }
}
