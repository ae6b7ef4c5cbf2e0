// The menus around a level played through its scene: the board's touches held while a popup or
// the pause panel covers it, the back key, the pause panel's sliders, mute buttons and
// continues, the questions before leaving or restarting, and the popups at a level's end.
#include <gtest/gtest.h>

#include "LevelPlayTestSupport.h"
#include "MenuPopupPresses.h"
#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "engine/ControlSlider.h"
#include "engine/KeyCode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "map/CCMenuPopup.h"

namespace {

class LevelMenus : public LevelGame {
protected:
    CCMenuPopup* popup() { return MenuPopupPresses::open(driver()); }

    void press(int menuTag, size_t index = 0) {
        CCMenuPopup* open = popup();
        ASSERT_NE(open, nullptr);
        driver().stepSeconds(0.4f);  // grown
        driver().tap(MenuPopupPresses::button(*open, menuTag, index));
    }

    Node* backdrop() { return scene().getPausePanel()->getChildByTag(LevelTag::kPauseBackdrop); }

    std::string labelText(Node* parent, int tag) {
        auto* label = parent ? dynamic_cast<Label*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "";
    }

    ControlSlider* slider(bool music) {
        int seen = 0;
        for (const auto& child : backdrop()->getChildren()) {
            if (auto* found = dynamic_cast<ControlSlider*>(child.get()); found && seen++ == (music ? 0 : 1)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(LevelMenus, TheBoardTakesNoSwapWhileAPopupIsOpen) {
    GameData.shuffleUnlocked = true;
    GameData.shuffles = 2;
    LevelScene& level = open(5, 3);
    const int moves = GameData.movesLeft;
    level.OnClickShuffle(nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kUseShuffle);
    const auto [a, b] = findMatchingSwap(level.getGrid());
    swap(a, b);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(GameData.movesLeft, moves);

    press(CCMenuPopup::kButtonMenuTag, 0);  // No
    EXPECT_FALSE(level.areTouchesHeld());
    EXPECT_EQ(GameData.shuffles, 2);
    swap(a, b);
    waitUntilPlayable();
    EXPECT_EQ(GameData.movesLeft, moves - 1);
}

TEST_F(LevelMenus, YesOnTheShuffleQuestionSpendsOneAndShuffles) {
    GameData.shuffleUnlocked = true;
    GameData.shuffles = 2;
    LevelScene& level = open(5, 3);
    level.OnClickShuffle(nullptr);
    level.OnClickShuffle(nullptr);  // one question at a time
    press(CCMenuPopup::kButtonMenuTag, 1);
    driver().stepSeconds(0.6f);
    EXPECT_EQ(GameData.shuffles, 1);
    EXPECT_EQ(GameData.database->GetVarAsInt("shuffles", -1), 1);
    ASSERT_TRUE(waitUntilPlayable());
    EXPECT_FALSE(level.areTouchesHeld());
}

// No on the quit question gives back only what the question held: the pause panel under it
// still holds the board.
TEST_F(LevelMenus, NoOnTheQuitQuestionLeavesThePausePanelHoldingTheBoard) {
    LevelScene& level = open(5, 3);
    playMatching();
    level.togglePause();
    level.onMenu(nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kQuitLevel);
    press(CCMenuPopup::kButtonMenuTag, 0);
    driver().stepSeconds(1.0f);
    EXPECT_FALSE(level.isMenuPopupOpen());
    EXPECT_TRUE(level.areTouchesHeld());
    EXPECT_EQ(mapsShown, 0);
    level.togglePause();
    EXPECT_FALSE(level.areTouchesHeld());
}

struct BackKey {
    const char* name;
    bool moveMade;
    bool panelOpen;
    bool panelShown;
    bool asks;
    int mapsShown;
};

class TheBackKey : public LevelMenus, public ::testing::WithParamInterface<BackKey> {};

// The keyboard is not held by the open panel: back opens it, and on it acts as Main.
TEST_P(TheBackKey, OpensThePanelOrActsAsMain) {
    LevelScene& level = open(5, 3);
    if (GetParam().moveMade) {
        playMatching();
    }
    if (GetParam().panelOpen) {
        level.togglePause();
    }
    driver().pressKey(KeyCode::Back);
    driver().releaseKey(KeyCode::Back);
    driver().stepSeconds(0.2f);
    EXPECT_EQ(driver().scene()->getChildByTag(LevelTag::kPausePanel) != nullptr, GetParam().panelShown);
    EXPECT_EQ(popup() != nullptr && popup()->getKind() == CCMenuPopup::kQuitLevel, GetParam().asks);
    EXPECT_EQ(mapsShown, GetParam().mapsShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TheBackKey,
                         ::testing::Values(BackKey{"PanelClosed", false, false, true, false, 0},
                                           BackKey{"PanelOpenBeforeAnyMove", false, true, false, false, 1},
                                           BackKey{"PanelOpenAfterAMove", true, true, true, true, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LevelMenus, ThePanelShowsTheContinuesAndTheVolumesAsTheyAre) {
    GameData.musicVolume = 0.75f;
    LevelScene& level = open(5, 3);
    level.togglePause();
    EXPECT_EQ(labelText(backdrop(), LevelTag::kContinuesLabel), "You have 3 Level Continues");
    EXPECT_EQ(labelText(backdrop(), LevelTag::kMusicValue), "7");
    ASSERT_NE(slider(true), nullptr);
    EXPECT_FLOAT_EQ(slider(true)->getValue(), 7.5f);
}

// The sliders move the volume in tenths; a move unmutes; the panel stores both volumes as it
// closes, changed or not.
TEST_F(LevelMenus, TheSlidersMoveInTenthsUnmuteAndAreStoredAsThePanelCloses) {
    GameData.musicVolume = 0.7f;
    LevelScene& level = open(5, 3);
    level.togglePause();
    level.onMusicMute();
    EXPECT_FALSE(GameData.musicOn);

    slider(true)->setValue(7.6f);
    EXPECT_FLOAT_EQ(GameData.musicVolume, 0.7f);
    EXPECT_FALSE(GameData.musicOn);  // not a change: still muted
    slider(true)->setValue(8.0f);
    EXPECT_FLOAT_EQ(GameData.musicVolume, 0.8f);
    EXPECT_TRUE(GameData.musicOn);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.8f);
    EXPECT_EQ(labelText(backdrop(), LevelTag::kMusicValue), "8");
    slider(true)->setValue(0.0f);
    EXPECT_FLOAT_EQ(GameData.musicVolume, 0.0f);
    EXPECT_TRUE(GameData.musicOn);
    EXPECT_EQ(GameData.database->GetVarAsFloat("music_volume", -1.0f), -1.0f);  // not yet

    level.togglePause();
    EXPECT_FLOAT_EQ(GameData.database->GetVarAsFloat("music_volume", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GameData.database->GetVarAsFloat("soundfx_volume", -1.0f), GameData.soundFxVolume);
}

TEST_F(LevelMenus, TheMuteButtonsSwitchAndRelabel) {
    LevelScene& level = open(5, 3);
    level.togglePause();
    level.onSoundFXMute();
    EXPECT_FALSE(GameData.soundOn);
    slider(false)->setValue(3.0f);
    EXPECT_TRUE(GameData.soundOn);
    EXPECT_FLOAT_EQ(GameData.soundFxVolume, 0.3f);
    EXPECT_EQ(labelText(backdrop(), LevelTag::kSoundValue), "3");
    level.onMusicMute();
    EXPECT_FALSE(GameData.musicOn);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(LevelMenus, TheClockStopsWhileThePanelIsOpen) {
    LevelScene& level = open(41, 1);
    const int left = GameData.secondsLeft;
    const double elapsed = GameData.elapsedTime;
    level.togglePause();
    EXPECT_TRUE(audio().musicPaused());
    driver().stepSeconds(5.0f);
    EXPECT_EQ(GameData.secondsLeft, left);
    EXPECT_DOUBLE_EQ(GameData.elapsedTime, elapsed);
    level.togglePause();
    EXPECT_FALSE(audio().musicPaused());
}

// Restart from the open panel, after a move, asks first; Yes costs the token and the next
// attempt plays its music again.
TEST_F(LevelMenus, RestartFromThePanelAsksAndTheNextAttemptHasItsMusic) {
    LevelScene& level = open(5, 3);
    const int tokens = GameData.tokens;
    playMatching();
    level.togglePause();
    level.onReset(nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kRestartLevel);
    press(CCMenuPopup::kButtonMenuTag, 1);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(levelsStarted, 1);
    EXPECT_EQ(GameData.tokens, tokens - 1);
    EXPECT_FALSE(audio().musicPaused());
}

// A completed level shows its result; its close button leaves for the map and costs nothing.
TEST_F(LevelMenus, TheResultFollowsTheCompletionAndItsCloseCostsNothing) {
    LevelScene& level = open(5, 3);
    const int tokens = GameData.tokens;
    playMatching();
    level.OnLevelCompleted();
    for (int frame = 0; frame < 10 * 60 && !popup(); ++frame) {
        driver().stepFrames(1);
    }
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kLevelResult);
    press(CCMenuPopup::kCloseMenuTag);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(mapsShown, 1);
    EXPECT_EQ(GameData.tokens, tokens);
}

TEST_F(LevelMenus, LevelTenAnnouncesTheShuffleBeforeItsResult) {
    LevelScene& level = open(10, 1);
    level.OnLevelCompleted();
    for (int frame = 0; frame < 10 * 60 && !popup(); ++frame) {
        driver().stepFrames(1);
    }
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kShuffleUnlocked);
    EXPECT_TRUE(GameData.shuffleUnlocked);
    press(CCMenuPopup::kButtonMenuTag);
    driver().stepSeconds(0.6f);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kLevelResult);
    EXPECT_NE(popup()->getChildByTag(CCMenuPopup::kBonusMenuTag), nullptr);
}

TEST_F(LevelMenus, TheLockedHintIsShownOnceUntilItIsDismissed) {
    LevelScene& level = open(5, 3);
    level.onUndo(nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kUndoLocked);
    press(CCMenuPopup::kButtonMenuTag);
    driver().stepSeconds(0.6f);
    EXPECT_FALSE(level.isLockedHintShown());
    EXPECT_FALSE(level.areTouchesHeld());
    level.OnClickShuffle(nullptr);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getKind(), CCMenuPopup::kShuffleLocked);
}

// Without the popup's image nothing is held or flagged: the hint can be asked for again and a
// completed level goes on to the map.
TEST_F(LevelMenus, WithoutThePopupsImageTheLevelGoesOn) {
    LevelScene& level = open(5, 3);
    const std::string profile = GameData.resourceDir;
    GameData.resourceDir = "Missing/";
    level.OnClickShuffle(nullptr);
    EXPECT_FALSE(level.isLockedHintShown());
    EXPECT_FALSE(level.areTouchesHeld());
    EXPECT_TRUE(log().contains("Level 5: menu popup 14 not shown; the level goes on without it"));
    level.OnLevelCompletedFinished();
    driver().stepSeconds(0.5f);
    EXPECT_EQ(mapsShown, 1);
    GameData.resourceDir = profile;
}

}  // namespace
