// The map as the player meets it: the buttons of open and locked levels, where it scrolls to,
// presses, drags and flicks, the bonus buttons, the prompts, a map file that cannot be read, the
// save made when a level starts, and the back key.
#include "map/CCMenuPopup.h"
#include "map/MapScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/dialogs/MessageBoxes.h"
#include "platform/BackgroundTasks.h"
#include "platform/ScriptedDialogs.h"
#include "state/CGameData.h"

namespace {

// A button to put in a test map, with x and y in the map file's own units, before any scaling to
// the window.
struct Stop {
    int id;
    int x;
    int y;
};

// A map file of these buttons (levels above 999 as lights), 320 units wide and `height` high.
std::string mapFile(const std::vector<Stop>& stops, int height = 2000) {
    std::string text = "<map width=\"320\" height=\"" + std::to_string(height) + "\">";
    for (const Stop& stop : stops) {
        text += std::string(stop.id >= 1000 ? "<light" : "<button") + " image=\"Map/map_button.png\" id=\"" +
                std::to_string(stop.id) + "\" x=\"" + std::to_string(stop.x) + "\" y=\"" +
                std::to_string(stop.y) + "\" color=\"#FF4020\"/>";
    }
    return text + "</map>";
}

// Records a result for the level, which is how these tests make it open; no stars is enough for
// that. The score follows the stars, so 2 stars come with 2000.
void open(int level, int stars) {
    GameData.SetLevel(level, CLevelData{0.0, stars, 1000 * stars, false});
}

class MapTest : public SceneFixture {
protected:
    // A level started from the map saves on a thread of its own; it ends before the save goes.
    void TearDown() override { ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(5))); }

    // Puts the map file in place before the scene is made, then runs one frame. Tests set the
    // GameData values that the opening map should use before calling this. A test that shows
    // several maps must take the new reference each time, as the old one belongs to the scene
    // before.
    MapScene& show(const std::string& map) {
        addGameFile("map.xml", map);
        driver().runScene(MapScene::scene());
        driver().stepFrames(1);
        return *mapScene();
    }

    // Searches the direct children of the running scene. No scene, or a scene without a map, gives
    // null; the pointer does not own the map.
    MapScene* mapScene() {
        Scene* scene = driver().scene();
        for (const auto& child : scene ? scene->getChildren() : std::vector<NodePtr>{}) {
            if (auto* map = dynamic_cast<MapScene*>(child.get())) {
                return map;
            }
        }
        return nullptr;
    }

    // Where a level's button is on the window.
    Vec2 buttonPoint(int level) {
        // Takes the middle of the button in its own space and converts it, so the map's scroll and
        // scale are included. The point is right only for the scroll at the time of the call.
        const MenuItemSprite* button = mapScene()->getLevelButton(level);
        const Size size = button->getContentSize();
        return button->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // Counts a Level factory's calls; the map's button leads there while no start popup exists.
    void countLevelOpenings() {
        // An empty scene takes the level's place, so a test can start a level without building
        // one.
        SceneTable::set(SceneId::Level, [this] {
            ++levelsOpened;
            return Scene::create();
        });
    }

    // Counts the direct children whose image name ends in imageEnd, whatever folder comes before
    // it. The length is tested first because the subtraction would wrap round for a shorter name.
    // A child that is no sprite has an empty name and fails that same test, so the sprite pointer
    // is not used when null; this relies on imageEnd not being empty.
    static int childrenWith(const Node& parent, const std::string& imageEnd, bool visibleOnly = false) {
        int count = 0;
        for (const auto& child : parent.getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child.get());
            const std::string& image = sprite ? sprite->getImageFile() : std::string();
            if (image.size() >= imageEnd.size() &&
                image.compare(image.size() - imageEnd.size(), imageEnd.size(), imageEnd) == 0 &&
                (!visibleOnly || sprite->isVisible())) {
                ++count;
            }
        }
        return count;
    }

    // Back at zero for each test, since the test framework builds a new fixture every time.
    int levelsOpened = 0;
};

// Levels 150 units apart in height, in turn left and right of the middle at 160.
const std::vector<Stop> kFiveLevels = {
    {1, 80, 100}, {2, 240, 250}, {3, 80, 400}, {4, 240, 550}, {5, 80, 700}};

TEST_F(MapTest, OpenLevelsCarryStarsAndBubblesAndTheNextOneTheProfessor) {
    open(1, 2);
    open(2, 1);
    open(3, 0);
    GameData.highestUnlockedLevel = 3;
    MapScene& map = show(mapFile(kFiveLevels));

    // Ordinary bubbles: two for each star and four more; the next level's eight burst at z 2.
    const auto bubbles = [&](int level, int z) {
        int count = 0;
        for (const auto& child : map.getLevelButton(level)->getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child.get());
            count +=
                sprite && sprite->getImageFile().ends_with("big_bubble.png") && child->getLocalZOrder() == z;
        }
        return count;
    };
    // Two stars give 2 * 2 + 4 = 8 and one star gives 2 * 1 + 4 = 6. The next level has its eight
    // at z 2 and none at z 0.
    EXPECT_EQ(bubbles(1, 0), 8);
    EXPECT_EQ(bubbles(2, 0), 6);
    EXPECT_EQ(bubbles(3, 2), 8);
    EXPECT_EQ(bubbles(3, 0), 0);
    // Three stars under each open level, as many lit as it earned; two professors (one a shadow).
    EXPECT_EQ(childrenWith(map, "star.png"), 3 * 2 * 3);
    // Of the 18 star sprites, nine show whatever was earned, one in each place. The lit ones come
    // on top: 2 for level 1, 1 for level 2 and none for level 3, 12 in all.
    EXPECT_EQ(childrenWith(map, "star.png", true), 3 * 3 + 2 + 1);
    EXPECT_EQ(childrenWith(map, "professor_leaning.png"), 2);
    for (const int level : {1, 2, 3}) {
        EXPECT_TRUE(map.getLevelButton(level)->isEnabled()) << level;
    }
    for (const int level : {4, 5}) {
        const MenuItemSprite* button = map.getLevelButton(level);
        EXPECT_FALSE(button->isEnabled()) << level;
        EXPECT_EQ(button->getChildByTag(MapTag::kBubble), nullptr) << level;
        // The map file colours these buttons #FF4020, so grey here shows that a locked button does
        // not take its colour from the file.
        EXPECT_EQ(button->getDisabledImage()->getColor(), Color3B(192, 192, 192)) << level;
    }
    EXPECT_EQ(GameData.currentLevel, 3);
}

// The professor leans towards his button from the middle of the map.
TEST_F(MapTest, TheProfessorStandsOnTheSideWithMoreRoom) {
    // The map is 320 wide, so 240 lies right of the middle and puts him on the button's left,
    // unflipped; 80 puts him on its right, flipped. Figure and shadow must both agree.
    for (const auto& [x, flipped] : {std::pair{240, false}, std::pair{80, true}}) {
        GameData.highestUnlockedLevel = 1;
        MapScene& map = show(mapFile({{1, x, 300}}));
        for (const auto& child : map.getChildren()) {
            const auto* professor = dynamic_cast<const Sprite*>(child.get());
            if (professor && professor->getImageFile().ends_with("professor_leaning.png")) {
                EXPECT_EQ(professor->isFlippedX(), flipped) << x;
                EXPECT_EQ(professor->getPositionX() < static_cast<float>(x) * GameData.layoutScale, !flipped)
                    << x;
            }
        }
    }
}

// The level to focus on, and the part of the map that should then show. The second value chooses
// the check to make and also names the test.
struct Focus {
    int level;
    const char* where;
};

// Adds the parameter to a fixture that is already a test, which is why it takes WithParamInterface
// and not TestWithParam.
class MapFocus : public MapTest, public ::testing::WithParamInterface<Focus> {};

// After level L is completed the map opens on L + 1, unless that would scroll past an end.
TEST_P(MapFocus, CentresTheFocusedLevelWithinTheMapsEnds) {
    for (const int level : {1, 2, 3}) {
        open(level, 0);
    }
    GameData.mapFocusLevel = GetParam().level;
    // Level 2 has half the map on either side and can be centred. Levels 1 and 3 lie 100 units
    // from an end, where centring would show space beyond the map.
    MapScene& map = show(mapFile({{1, 160, 100}, {2, 160, 1000}, {3, 160, 1900}}));
    const float window = Director::instance().getWinSize().height;
    // The map's position is 0 at its foot and goes negative as the player climbs. The lowest value
    // puts the map's top at the window's top, cut to a whole unit as the scene does.
    const float lowest = std::trunc(window - static_cast<float>(map.getMapHeight()) * map.getScale());
    const std::string where = GetParam().where;
    if (where == "bottom") {
        EXPECT_EQ(map.getPositionY(), 0);
    } else if (where == "top") {
        EXPECT_EQ(map.getPositionY(), lowest);
    } else {
        EXPECT_NEAR(buttonPoint(GetParam().level).y, window / 2, 1.0f);
    }
    // The focus is used up by the map that opens on it, so a later visit is not drawn to the same
    // level.
    EXPECT_EQ(GameData.mapFocusLevel, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, MapFocus,
                         ::testing::Values(Focus{1, "bottom"}, Focus{2, "middle"}, Focus{3, "top"}),
                         [](const ::testing::TestParamInfo<Focus>& param) {
                             return std::string(param.param.where);
                         });

// A finger's movement in layout units, multiplied by the layout scale before use so that it suits
// the window. The cases put the limit between 3 and 5 units.
struct Drag {
    float layoutUnits;
    bool keepsThePress;
};

class MapPress : public MapTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(MapPress, ASmallMoveKeepsThePressAndALargerOneDragsTheMap) {
    open(1, 0);
    countLevelOpenings();
    MapScene& map = show(mapFile(kFiveLevels));
    const Vec2 point = buttonPoint(1);
    driver().touchDown(point);
    EXPECT_TRUE(map.getLevelButton(1)->isSelected());
    driver().touchMove(point + Vec2(0, GetParam().layoutUnits * GameData.layoutScale));
    EXPECT_EQ(map.getLevelButton(1)->isSelected(), GetParam().keepsThePress);
    // Lifts the finger where it first went down, over the button, in both cases. After the 5 unit
    // move the press is already lost, and coming back to the button must not revive it.
    driver().touchUp(point);
    driver().stepFrames(1);
    // A press that stays a press opens the level's start popup.
    EXPECT_EQ(map.isPopupOpen(), GetParam().keepsThePress);
}

INSTANTIATE_TEST_SUITE_P(Moves, MapPress, ::testing::Values(Drag{3, true}, Drag{5, false}),
                         [](const ::testing::TestParamInfo<Drag>& param) {
                             return std::to_string(static_cast<int>(param.param.layoutUnits)) + "Units";
                         });

TEST_F(MapTest, DraggingStopsAtTheMapsEnds) {
    MapScene& map = show(mapFile(kFiveLevels));
    // 960 is the height of the test window.
    const float lowest = std::trunc(960 - static_cast<float>(map.getMapHeight()) * map.getScale());
    driver().touchDown({400, 300});
    // Pulling upwards would lift the map's foot off the bottom of the window, so the map stays at
    // 0.
    driver().touchMove({400, 900});
    EXPECT_EQ(map.getPositionY(), 0);
    // Far more than the map's height within the same touch, so the other end has to stop it.
    driver().touchMove({400, -9000});
    EXPECT_EQ(map.getPositionY(), lowest);
    driver().touchUp({400, -9000});
}

// A finger lifted as it moves carries the map on; one held still first does not.
TEST_F(MapTest, AQuickFlickFlingsTheMapToItsEndAndAStillFingerDoesNot) {
    for (const bool heldStill : {false, true}) {
        MapScene& map = show(mapFile(kFiveLevels));
        const float lowest = std::trunc(960 - static_cast<float>(map.getMapHeight()) * map.getScale());
        // Two moves of 100 units with a frame between them give the finger a speed when it lifts.
        driver().touchDown({400, 800});
        driver().stepFrames(1);
        driver().touchMove({400, 700});
        driver().stepFrames(1);
        driver().touchMove({400, 600});
        if (heldStill) {
            // Two frames without a move let that speed go before the finger lifts.
            driver().stepFrames(2);
        }
        // Read before the finger lifts, because the fling starts from there and a still finger
        // must leave the map exactly here.
        const float lifted = map.getPositionY();
        driver().touchUp({400, 600});
        driver().stepSeconds(1.0f);
        EXPECT_EQ(map.getPositionY(), heldStill ? lifted : lowest) << heldStill;
    }
}

TEST_F(MapTest, BonusButtonsSayBonusAndALockedOneShowsAPadlock) {
    // Opens the first bonus level and leaves 1001 locked, so one map shows both kinds.
    open(1000, 0);
    MapScene& map = show(mapFile({{1000, 80, 100}, {1001, 240, 300}}));
    for (const int level : {1000, 1001}) {
        const MenuItemSprite* button = map.getLevelButton(level);
        EXPECT_FLOAT_EQ(button->getScale(), 0.65f);
        int bonusLabels = 0;
        for (const auto& child : button->getChildren()) {
            const auto* label = dynamic_cast<const Label*>(child.get());
            bonusLabels += label && label->getString() == "Bonus";
        }
        // Two labels carry the word on an open button and on a locked one alike.
        EXPECT_EQ(bonusLabels, 2) << level;
        EXPECT_EQ(childrenWith(*button, "padlock.png"), level == 1001 ? 1 : 0) << level;
    }
    // The padlock stands clear of the word, which reads whole.
    const MenuItemSprite* locked = map.getLevelButton(1001);
    for (const auto& padlock : locked->getChildren()) {
        const auto* sprite = dynamic_cast<const Sprite*>(padlock.get());
        if (!sprite || !sprite->getImageFile().ends_with("padlock.png")) {
            continue;
        }
        for (const auto& word : locked->getChildren()) {
            if (dynamic_cast<const Label*>(word.get())) {
                // Padlock and word are children of the same button, so their boxes share one space
                // and can be compared as they are.
                EXPECT_FALSE(sprite->getBoundingBox().intersectsRect(word->getBoundingBox()));
            }
        }
    }
}

// A locked level to tap and the exact words expected. A bonus level names the last level of its
// ten: 1001 is the second bonus level, so it waits for level 20.
struct LockedTap {
    int level;
    const char* note;
};

class MapLockedTap : public MapTest, public ::testing::WithParamInterface<LockedTap> {};

// A tap on a locked level shakes its button and a note over it says what opens it, then goes.
TEST_P(MapLockedTap, ShakesTheButtonAndSaysWhatOpensIt) {
    for (const int level : {1, 2, 3}) {
        open(level, 1);
    }
    countLevelOpenings();
    std::vector<Stop> stops = kFiveLevels;
    stops.push_back({1001, 160, 900});
    MapScene& map = show(mapFile(stops));
    // Finds the first label two steps below the map. The words on a bonus button lie one step
    // deeper, inside the button, so they are not taken for the note. Called afresh for each check,
    // because the note goes away in between.
    const auto note = [&map]() -> const Label* {
        for (const auto& child : map.getChildren()) {
            for (const auto& inside : child->getChildren()) {
                if (const auto* label = dynamic_cast<const Label*>(inside.get())) {
                    return label;
                }
            }
        }
        return nullptr;
    };
    MenuItemSprite* button = map.getLevelButton(GetParam().level);
    driver().tap(buttonPoint(GetParam().level));
    // Long enough for the shake to have begun and short enough to catch it under way. A button
    // rests at 0 within its parent, so another x means it is moving.
    driver().stepSeconds(0.12f);
    EXPECT_NE(button->getPositionX(), 0) << "the button shakes";
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->getString(), GetParam().note);
    EXPECT_FALSE(map.isPopupOpen());
    EXPECT_EQ(levelsOpened, 0);
    // Leaves time for both the shake and the note to end; the button must come back exactly to its
    // resting place.
    driver().stepSeconds(3.0f);
    EXPECT_EQ(button->getPosition(), Vec2(0, 0));
    EXPECT_EQ(note(), nullptr) << "the note fades away";
}

INSTANTIATE_TEST_SUITE_P(Levels, MapLockedTap,
                         ::testing::Values(LockedTap{5, "Finish level 4 first"},
                                           LockedTap{1001, "Finish level 20 first"}),
                         [](const ::testing::TestParamInfo<LockedTap>& param) {
                             return std::to_string(param.param.level);
                         });

// On the shipped map the professor stands beside the level to play next, clear of every level
// button, every star and every sign: at the foot of a decade, by its sign, and where the path
// turns.
TEST_F(MapTest, OnTheShippedMapTheProfessorCoversNoButtonStarOrSign) {
    std::ifstream file(VIALORA_MAP_FILE);
    std::stringstream text;
    text << file.rdbuf();
    // The levels rise, so no round opens a level above the one that a later round treats as next.
    for (const int next : {1, 7, 11, 21, 56, 91, 110}) {
        for (int level = 1; level <= next; ++level) {
            // Three stars on the levels already played, and none on the one to play next.
            open(level, level == next ? 0 : 3);
        }
        GameData.highestUnlockedLevel = next;
        MapScene& map = show(text.str());
        std::vector<Rect> professor;
        std::vector<Rect> kept;
        for (const auto& child : map.getChildren()) {
            const auto* sprite = dynamic_cast<const Sprite*>(child.get());
            const std::string image = sprite ? sprite->getImageFile() : std::string();
            if (image.ends_with("professor_leaning.png")) {
                professor.push_back(sprite->getBoundingBox());
            } else if (image.ends_with("star.png") || image.ends_with("sign.png")) {
                kept.push_back(sprite->getBoundingBox());
            }
        }
        // The neighbours on the path and the bonus button of the same ten: for 56 that is 55, 56,
        // 57 and 1005. At the ends 0 and 111 have no button, and the null result skips them.
        for (int level : {next - 1, next, next + 1, 1000 + (next - 1) / 10}) {
            if (const MenuItemSprite* button = map.getLevelButton(level)) {
                Rect box = button->getBoundingBox();
                // A button's box is relative to its parent, while the sprites' boxes are in the
                // map's space. Adding the parent's position brings them together.
                box.origin = box.origin + button->getParent()->getPosition();
                kept.push_back(box);
            }
        }
        // Figure and shadow must both be found, or the comparison below would have nothing to
        // compare and would pass.
        ASSERT_EQ(professor.size(), 2u) << next;
        for (const Rect& figure : professor) {
            for (const Rect& other : kept) {
                EXPECT_FALSE(figure.intersectsRect(other))
                    << "level " << next << ": the professor covers what lies at " << other.origin.x << ", "
                    << other.origin.y;
            }
        }
    }
}

TEST_F(MapTest, WithoutTokensALevelButtonSaysSoInsteadOfOpeningTheLevel) {
    open(1, 0);
    countLevelOpenings();
    // The level itself is open, so the empty token count is what stands in the way.
    GameData.tokens = 0;
    MapScene& map = show(mapFile(kFiveLevels));
    driver().tap(buttonPoint(1));
    driver().stepFrames(1);
    EXPECT_EQ(levelsOpened, 0);
    EXPECT_FALSE(map.isPopupOpen());
    EXPECT_TRUE(log().containsPrefix("Dialog 'Out of Tokens!': You are out of tokens."));
}

TEST_F(MapTest, ShowsThePromptsOtherScreensLeaveOnce) {
    GameData.outOfTokensPrompt = true;
    GameData.moreLevelsPrompt = true;
    show(mapFile(kFiveLevels));
    EXPECT_TRUE(log().containsPrefix("Dialog 'Out of Tokens!'"));
    EXPECT_TRUE(log().contains("Dialog 'More Levels Coming Soon!': Have you got 3 stars on all levels?"));
    // Clearing the flags keeps the prompts from coming back on the next visit. Both were set at
    // once, so neither prompt may push out the other.
    EXPECT_FALSE(GameData.outOfTokensPrompt);
    EXPECT_FALSE(GameData.moreLevelsPrompt);
}

TEST_F(MapTest, TheTokenTabCountsTokensAndSaysFullWhileTheClockIsStopped) {
    show(mapFile(kFiveLevels));
    // Follows the tags down from the token menu to one label. A missing label gives a word that no
    // check expects, so the test fails with a readable message and not on a null pointer.
    const auto text = [&](int tag) {
        auto* label =
            dynamic_cast<Label*>(driver().findByTags({MapTag::kTokenMenu, MapTag::kTokenItem, tag}));
        return label ? label->getString() : "(none)";
    };
    EXPECT_EQ(text(MapTag::kTokenCount), std::to_string(GameData.tokens));
    EXPECT_EQ(text(MapTag::kTokenTimer), "Full");
    // Signed out: the sign-in tab shows and the messages tab is put away.
    EXPECT_TRUE(driver().findByTags({MapTag::kSignInMenu})->isVisible());
    EXPECT_FALSE(driver().findByTags({MapTag::kMessagesMenu})->isVisible());
}

// A map file that cannot be read leaves an empty map the size of the window, tabs and all.
TEST_F(MapTest, AnUnreadableMapFileShowsAnEmptyMapWithItsTabs) {
    // The map element is not closed, so the text is not whole XML and no map comes of it.
    MapScene& map = show("<map width=\"320\">");
    EXPECT_EQ(map.getContentSize().width, 540);
    EXPECT_FLOAT_EQ(map.getScale(), 1.0f);
    EXPECT_EQ(map.getPositionY(), 0);
    EXPECT_NE(driver().findByTags({MapTag::kTokenMenu, MapTag::kTokenItem}), nullptr);
    EXPECT_NE(driver().findByTags({MapTag::kSettingsMenu}), nullptr);
    EXPECT_TRUE(log().contains("The map is shown empty"));
    driver().touchDown({400, 300});
    // A downward drag would scroll a taller map, but this one is as high as the window and has
    // nowhere to go.
    driver().touchMove({400, 100});
    EXPECT_EQ(map.getPositionY(), 0);
}

// With no start popup to open, the map takes its touches back at once.
TEST_F(MapTest, APopupThatCannotOpenLeavesTheMapAsItWas) {
    open(1, 0);
    MapScene& map = show(mapFile(kFiveLevels));
    // Changed after the map is shown, so the map finds its own images and the failure falls on the
    // popup.
    GameData.resourceDir = "Missing/";  // the popup's image cannot be found
    driver().tap(buttonPoint(1));
    // Checked without running a frame, since the map must be free again as soon as the tap is
    // over.
    EXPECT_FALSE(map.isPopupOpen());
    EXPECT_TRUE(log().contains("Level 1: its start popup could not be opened"));
    driver().touchDown({400, 800});
    driver().touchMove({400, 700});
    // The drag moves the map, which shows that it takes touches again and was not left waiting for
    // a popup to close.
    EXPECT_LT(map.getPositionY(), 0);
    driver().touchUp({400, 700});
}

TEST_F(MapTest, StartingALevelSavesTheLevelAndTheScrollOnItsOwnThread) {
    open(1, 0);
    countLevelOpenings();
    show(mapFile(kFiveLevels));
    // Set once the map is up, so opening the map cannot replace the value that the save should
    // hold.
    GameData.mapScrollY = -123;
    driver().tap(buttonPoint(1));
    // The start popup's Play opens the level.
    CCMenuPopup* popup = nullptr;
    for (const auto& child : driver().scene()->getChildren()) {
        // Keeps the first popup found. It is a child of the scene, beside the map and not inside
        // it.
        popup = popup ? popup : dynamic_cast<CCMenuPopup*>(child.get());
    }
    ASSERT_NE(popup, nullptr);
    popup->pop(nullptr);
    driver().stepSeconds(1.0f);
    // The save runs on another thread, so the database is read only after that work has ended.
    // Reading sooner could find the old values.
    ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(5)));
    EXPECT_EQ(levelsOpened, 1);
    EXPECT_EQ(GameData.currentLevel, 1);
    EXPECT_EQ(GameData.lastLevelPlayed, 1);
    // The fallback of 0 differs from both saved values, so an entry that was not written fails the
    // check.
    EXPECT_EQ(GameData.database->GetVarAsInt("last_level_played", 0), 1);
    EXPECT_EQ(GameData.database->GetVarAsInt("map_scroll_y", 0), -123);
}

TEST_F(MapTest, TheBackKeyAsksAndOnlyYesEndsTheGame) {
    ScriptedDialogs dialogs;
    // The message boxes keep a pointer to this local object, so it has to be taken out again
    // before the test returns.
    MessageBoxes::install(&dialogs);
    show(mapFile(kFiveLevels));
    driver().releaseKey(KeyCode::Menu);
    driver().stepFrames(1);
    // The menu key asks nothing, so the question below comes from the back key alone.
    EXPECT_TRUE(dialogs.shown().empty());
    driver().releaseKey(KeyCode::Back);
    driver().stepFrames(1);
    EXPECT_EQ(dialogs.shown(), (std::vector<std::string>{"Vialora: Quit Vialora?"}));
    // No answer was queued, and the scripted dialog then says no.
    EXPECT_FALSE(Director::instance().hasEnded()) << "answered no";
    // Queued before the key is released, as the question is answered while that key is handled.
    dialogs.queueAnswer(true);
    driver().releaseKey(KeyCode::Back);
    driver().stepFrames(1);
    EXPECT_TRUE(Director::instance().hasEnded());
    MessageBoxes::install(nullptr);
}

}  // namespace
