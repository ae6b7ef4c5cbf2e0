// The settings and credits screens: volumes, mute, the test-device gesture, sign-out, the
// credit rows and their links, and the way back.
#include "screens/SettingsScene.h"

#include <gtest/gtest.h>

#include "FakeHostActivity.h"
#include "LocalHttpServer.h"
#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/dialogs/MessageBoxes.h"
#include "platform/BackgroundTasks.h"
#include "platform/ScriptedDialogs.h"
#include "screens/CreditRows.h"
#include "screens/CreditsScene.h"
#include "screens/SettingsAccountRows.h"
#include "screens/TestDeviceGesture.h"
#include "state/CGameData.h"

namespace {

// Runs the two screens with dialogs that are recorded and a local server that answers every
// request with the same reply. GameData and SceneTable are shared by the whole process, so the
// constructor sets the values the tests rely on and the destructor clears what would disturb
// others.
class SecondaryScreens : public SceneFixture {
protected:
    SecondaryScreens() {
        // Members are built before this body runs, so the dialogs and the server's address can be
        // used here.
        MessageBoxes::install(&dialogs);
        GameData.serverUrl = server.url("/");
        GameData.musicVolume = 0.7f;
        GameData.soundFxVolume = 1.0f;
        SceneTable::set(SceneId::Settings, SettingsScene::scene);
        SceneTable::set(SceneId::Credits, CreditsScene::scene);
        // The map is replaced by a scene without children, which keeps the real map out of these
        // tests and makes its arrival easy to recognise.
        SceneTable::set(SceneId::Map, [] { return Scene::create(); });
    }
    // This body runs before the members are destroyed: background requests get up to 20 seconds to
    // finish while the server still exists, and the message boxes let go of dialogs before it is
    // gone.
    ~SecondaryScreens() override {
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(20));
        MessageBoxes::install(nullptr);
        GameData.SetFacebookInfo("", "", "");
    }

    // The screen is the first child of its scene, and the cast relies on that. The reference does
    // not keep the screen alive, so it should not be used after another scene has taken over.
    SettingsScene& openSettings() {
        driver().runScene(SettingsScene::scene());
        driver().stepFrames(1);
        return *static_cast<SettingsScene*>(driver().scene()->getChildren().front().get());
    }
    // Looked up anew at each call, so it belongs to whichever scene is running now.
    Node& panel() { return *driver().scene()->getChildren().front()->getChildByTag(SettingsScene::kPanel); }
    ControlSlider& slider(int tag) { return *static_cast<ControlSlider*>(panel().getChildByTag(tag)); }
    std::string text(int tag) { return static_cast<Label*>(panel().getChildByTag(tag))->getString(); }

    ScriptedDialogs dialogs;
    LocalHttpServer server{[](const LocalHttpServer::Request&) {
        return LocalHttpServer::Reply{200, R"({"error":0})"};
    }};
};

// A volume of 0.7 is shown as 7. Moving the slider to 7.6 stays within step 7, as the fraction is
// cut and not rounded, so nothing is stored; 8.0 is a new step and is stored as 0.8.
TEST_F(SecondaryScreens, AVolumeIsStoredOnlyWhenItsWholeStepChanges) {
    openSettings();
    EXPECT_EQ(text(SettingsScene::kMusicValue), "7");
    slider(SettingsScene::kMusicSlider).setValue(7.6f);
    EXPECT_FALSE(GameData.database->VarExist("music_volume"));
    slider(SettingsScene::kMusicSlider).setValue(8.0f);
    EXPECT_FLOAT_EQ(GameData.database->GetVarAsFloat("music_volume", 0), 0.8f);
    EXPECT_EQ(text(SettingsScene::kMusicValue), "8");
}

// The sound is muted before the screen opens and the music by its button afterwards, so both ways
// of reaching the muted state are covered.
TEST_F(SecondaryScreens, MovingASliderWhileMutedUnmutes) {
    GameData.put_SoundOn(false);
    auto& settings = openSettings();
    settings.onMusicMute(nullptr);
    EXPECT_FALSE(GameData.get_MusicOn());
    slider(SettingsScene::kMusicSlider).setValue(3.0f);
    slider(SettingsScene::kSoundSlider).setValue(4.0f);
    EXPECT_TRUE(GameData.get_MusicOn());
    EXPECT_TRUE(GameData.get_SoundOn());
    for (const int tag : {SettingsScene::kMusicMuteLabel, SettingsScene::kSoundMuteLabel}) {
        // Without this flag the test would pass when no label with the tag exists, since the check
        // inside the loops would never run.
        bool found = false;
        for (const auto& child : panel().getChildren()) {
            for (const auto& item : child->getChildren()) {
                // The label sits inside a button, which sits inside a menu, hence the two loops.
                // An item without the tag yields null, the cast passes that on, and the item is
                // skipped.
                if (auto* label = dynamic_cast<Label*>(item->getChildByTag(tag))) {
                    EXPECT_EQ(label->getString(), "Mute");
                    found = true;
                }
            }
        }
        EXPECT_TRUE(found) << tag;
    }
}

TEST(TestDeviceGestureTest, SixQuickTapsAtFirstThenSevenAfterAPause) {
    LogCapture quiet;
    TestDeviceGesture gesture;
    // Time is only a number handed to tap, so the pauses cost no real waiting.
    double now = 100.0;
    int registered = 0;
    // Time moves on by the gap before each tap, the first one included. The result is the position
    // of the tap that completed the gesture, counted from 1, or 0 when none did.
    const auto taps = [&](int count, double gap) {
        int completedAt = 0;
        for (int i = 1; i <= count; ++i) {
            now += gap;
            if (gesture.tap(now)) {
                ++registered;
                completedAt = i;
            }
        }
        return completedAt;
    };
    EXPECT_EQ(taps(6, 0.5), 6);
    now += 10;
    // A gap of 1.4 s still counts as quick. The gesture has been completed once by now, so it
    // takes seven taps instead of six.
    EXPECT_EQ(taps(7, 1.4), 7);
    // A pause of 1.5 s starts the count again.
    EXPECT_EQ(taps(5, 0.5), 0);
    EXPECT_EQ(taps(1, 1.5), 0);
    EXPECT_EQ(registered, 2);
}

TEST_F(SecondaryScreens, TheTestDeviceMessageTellsTheRealOutcome) {
    ManualClock clock;
    GameData.setClock(&clock);
    // Nothing listens on this port, so the registration is bound to fail and the dialog has to say
    // so.
    GameData.serverUrl = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/";
    auto& settings = openSettings();
    // The loop ends as soon as a dialog appears, so it fits a gesture of six taps as well as one
    // of seven. The manual clock moves 0.2 s per tap, well under the 1.5 s that would restart the
    // count, however long the real waiting takes.
    for (int i = 0; i < 7 && dialogs.shown().empty(); ++i) {
        settings.onSoundFXMute(nullptr);
        clock.advance(0.2);
        // The request has to end first; the frames after it give its result a chance to be shown.
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(20));
        driver().stepFrames(2);
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(dialogs.shown()[0].rfind("Test Device: The device could not be registered", 0), 0u);
    GameData.setClock(&Clock::system());
}

TEST_F(SecondaryScreens, SignOutIsOfferedOnlyToASignedInPlayerAndHidesAtOnce) {
    openSettings();
    // The button exists for a player who is not signed in but is hidden, so it is tested for
    // visibility and not for being there.
    EXPECT_FALSE(panel().getChildByTag(SettingsScene::kLogoutMenu)->getChildren().front()->isVisible());
    GameData.SetFacebookInfo("a1", "Ann", "Smith");
    // The screen is opened again because the player signed in after the first one was built.
    auto& settings = openSettings();
    Node* button = panel().getChildByTag(SettingsScene::kLogoutMenu)->getChildren().front().get();
    EXPECT_TRUE(button->isVisible());
    settings.onFbLogout(nullptr);
    // No frame is stepped between the call and this check: the button has to be hidden by the call
    // itself.
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(GameData.HasFacebookInfo());
    EXPECT_EQ(GameData.database->GetVar("fb_id", "?"), "");
}

// A player with an account sees the fullest panel: who he is, his friend code with Copy, and two
// rows of buttons beside "Sign out". Each line and button lies inside the panel, clear of the others.
TEST_F(SecondaryScreens, AnAccountsRowsLieApartInsideThePanel) {
    GameData.SetFacebookInfo("p1", "Ann", "Smith");
    GameData.account = {"p1", "credential", "secret", "K7QX-M2PD", "Ann"};
    openSettings();
    // Collects the name and box of each visible label, slider and button, all in the panel's
    // coordinates so that they can be compared with one another.
    std::vector<std::pair<std::string, Rect>> rows;
    for (const auto& child : panel().getChildren()) {
        if (!child->isVisible() || dynamic_cast<Sprite*>(child.get())) {
            continue;  // the panel's own image
        }
        // Labels and sliders lie directly in the panel, so their boxes can be taken as they are.
        // Menus are opened up below, since it is their buttons that must not overlap.
        if (!dynamic_cast<Menu*>(child.get())) {
            auto* label = dynamic_cast<Label*>(child.get());
            rows.emplace_back(label ? label->getString() : "slider", child->getBoundingBox());
            continue;
        }
        for (const auto& item : child->getChildren()) {
            if (item->isVisible()) {
                const Rect box = item->getBoundingBox();
                // An item's box is relative to its menu, so the menu's position is added to bring
                // it into the panel's coordinates.
                rows.emplace_back("button " + std::to_string(item->getTag()),
                                  Rect(box.origin + child->getPosition(), box.size));
            }
        }
    }
    const Rect inside({0, 0}, panel().getContentSize());
    const auto names = [&] {
        std::string all;
        for (const auto& [name, box] : rows) {
            all += name + "; ";
        }
        return all;
    };
    // These two checks make sure that the account's rows are really there; otherwise the
    // comparison below could pass on a panel that lacks them.
    EXPECT_NE(names().find("Friend code: K7QX-M2PD"), std::string::npos) << names();
    EXPECT_NE(names().find("button " + std::to_string(SettingsAccountRows::kLinkDevice)), std::string::npos);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Rect& box = rows[i].second;
        // Both boxes are upright rectangles, so two opposite corners inside the panel mean that
        // the whole box is inside.
        EXPECT_TRUE(inside.containsPoint(box.origin) && inside.containsPoint({box.maxX(), box.maxY()}))
            << rows[i].first;
        // Starting at i + 1 compares each pair once and never a box with itself.
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const Rect& other = rows[j].second;
            // One unit is taken off each side so that neighbours may touch: a box from 10 to 50 is
            // tested as 11 to 49, and one that begins at 50 does not count as overlapping.
            const Rect shrunk(box.origin + Vec2(1, 1), {box.size.width - 2, box.size.height - 2});
            EXPECT_FALSE(shrunk.intersectsRect(other)) << rows[i].first << " over " << rows[j].first;
        }
    }
    // The account lives in the shared GameData and would otherwise show up in later tests.
    GameData.account = {};
}

TEST_F(SecondaryScreens, TurningTheWindowKeepsThePanelCentredAndTheButtonsInTheirCorners) {
    auto& settings = openSettings();
    rotate();
    driver().stepFrames(1);
    // The screen lays itself out in the window at its scene's scale: in its own units.
    const Size window = settings.getContentSize();
    const Size board = panel().getContentSize();
    // The centred position is cut to whole units: a board 400 wide in a window 961 wide stands at
    // 280, not 280.5.
    EXPECT_FLOAT_EQ(panel().getPositionX(), std::trunc((window.width - board.width) / 2));
    EXPECT_FLOAT_EQ(panel().getPositionY(), std::trunc((window.height - board.height) / 2));
    const Node* main = driver().scene()->getChildByTag(SettingsScene::kMainMenu);
    const Node* credits = driver().scene()->getChildByTag(SettingsScene::kCreditsMenu);
    // The button to the map belongs in the right half and the one to the credits in the left.
    // Heights count from the bottom edge, so a small y means low on the screen.
    EXPECT_GT(main->getPositionX(), window.width / 2);
    EXPECT_LT(credits->getPositionX(), window.width / 2);
    EXPECT_LT(main->getPositionY(), window.height / 4);
}

TEST_F(SecondaryScreens, TheBackKeyLeadsFromCreditsToSettingsAndFromSettingsToTheMap) {
    driver().runScene(CreditsScene::scene());
    driver().stepFrames(1);
    driver().pressKey(KeyCode::Back);
    driver().releaseKey(KeyCode::Back);
    // The key only asks for the next scene; the frames let the change take place before the
    // running scene is examined.
    driver().stepFrames(2);
    ASSERT_NE(dynamic_cast<SettingsScene*>(driver().scene()->getChildren().front().get()), nullptr);
    driver().pressKey(KeyCode::Back);
    driver().releaseKey(KeyCode::Back);
    driver().stepFrames(2);
    EXPECT_TRUE(driver().scene()->getChildren().empty()) << "the map stand-in of this test";
}

// Every link leads to a real site: the libraries' own, or the game's when one is set; without
// one the game's rows name the credits file shipped with the game and lead nowhere.
TEST_F(SecondaryScreens, CreditsTellWhoMadeWhatAndLeadToRealPages) {
    const std::string site = "https://games.vialora.org/";
    // The rows are built once with a site and once without, as the link and the third line of the
    // game's own rows depend on it.
    for (const std::string& siteUrl : {site, std::string()}) {
        const auto rows = creditRows(siteUrl);
        EXPECT_EQ(rows[0].title, "Vialora");
        EXPECT_EQ(rows[0].link, siteUrl);
        // With a site set, the line shows just its host name, without the scheme or the closing
        // slash.
        EXPECT_EQ(rows[0].third,
                  siteUrl.empty() ? "More in CREDITS.md, shipped with the game" : "games.vialora.org");
        EXPECT_EQ(rows[4].title, "\"One Sly Move\" by the Vialora developers");
        EXPECT_EQ(rows[1].link, "https://www.libsdl.org/");
        for (const CreditRow& row : rows) {
            // An empty link is allowed and stands for a row that leads nowhere; any other has to
            // begin with the secure scheme.
            EXPECT_TRUE(row.link.empty() || row.link.rfind("https://", 0) == 0) << row.title;
            EXPECT_EQ(row.link.find("example"), std::string::npos) << row.title;
            EXPECT_EQ(row.third.find("example"), std::string::npos) << row.title;
        }
    }
}

TEST_F(SecondaryScreens, ATappedCreditOpensItsPageButADragDoesNot) {
    FakeHostActivity host(dataDir());
    driver().runScene(CreditsScene::scene());
    driver().stepFrames(1);
    auto* credits = static_cast<CreditsScene*>(driver().scene()->getChildren().front().get());
    // The list starts at the top.
    EXPECT_FLOAT_EQ(
        credits->getContainer()->getPositionY(),
        Director::instance().getWinSize().height - credits->getContainer()->getContentSize().height);
    // Finds the row by its tag and returns a point three quarters across and halfway up, in world
    // coordinates. It is worked out at each call because the list can move. A row that is not
    // found gives the point (0, 0).
    const auto rowPoint = [&](int row) {
        for (const auto& menu : credits->getContainer()->getChildren()) {
            if (Node* item = menu->getChildByTag(row)) {
                return item->convertToWorldSpace(
                    {item->getContentSize().width * 3 / 4, item->getContentSize().height / 2});
            }
        }
        return Vec2{};
    };
    // A row without a link (the game's own, no site set) opens nothing; the drawing library's opens its site.
    ASSERT_TRUE(GameData.siteUrl.empty());
    driver().tap(rowPoint(4));
    EXPECT_TRUE(host.openedUrls.empty());
    driver().tap(rowPoint(1));
    // Stops the test when nothing was opened, since the next line reads the first entry.
    ASSERT_EQ(host.openedUrls.size(), 1u);
    EXPECT_EQ(host.openedUrls[0], creditRows(GameData.siteUrl)[1].link);
    const Vec2 start = rowPoint(1);
    driver().touchDown(start);
    // The finger moves 5 layout units before it is lifted, which is enough to make this a drag, so
    // the number of opened pages stays at one.
    driver().touchMove(start + Vec2(0, 5 * GameData.layoutScale));
    driver().touchUp(start + Vec2(0, 5 * GameData.layoutScale));
    EXPECT_EQ(host.openedUrls.size(), 1u);
    rotate();
    driver().stepFrames(1);
    // After the turn the list is at its top again. Heights count from the bottom, so a list of
    // 1500 in a window of 960 stands at 960 − 1500 = −540, which brings its upper edge level with
    // the window's.
    EXPECT_FLOAT_EQ(
        credits->getContainer()->getPositionY(),
        Director::instance().getWinSize().height - credits->getContainer()->getContentSize().height);
}

}  // namespace
