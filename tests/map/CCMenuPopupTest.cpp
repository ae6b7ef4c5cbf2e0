// The menu popup over a stand-in owner that records what it is asked: what each kind shows,
// where each press leads and when, the owner's touches held while it is open, the reward of a
// first three-star result.
#include "map/CCMenuPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuPopupPresses.h"
#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/FileSource.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "map/CCMenuPopupOwner.h"
#include "state/CGameData.h"

namespace {

using Calls = std::vector<std::string>;

// Both a Layer, so that it can stand in the running scene, and the popup's owner. Each request
// appends its own name to `calls`, so one comparison checks what was asked, how often and in what
// order. Holding and releasing touches is counted apart, in `held`, so that a test can still
// expect `calls` to be empty while a popup is open.
class RecordingOwner : public Layer, public CCMenuPopupOwner {
public:
    void pauseTouchHandling() override { ++held; }
    void resumeTouchHandling() override { --held; }
    void reset(Node*) override { calls.push_back("reset"); }
    void Quit(Node*) override { calls.push_back("Quit"); }
    void OnLevelCompletedFinished() override { calls.push_back("OnLevelCompletedFinished"); }
    void resetShowMenu() override { calls.push_back("resetShowMenu"); }
    void OnConfirmShuffle() override { calls.push_back("OnConfirmShuffle"); }
    void OnConfirmUndo() override { calls.push_back("OnConfirmUndo"); }

    // A count rather than a flag: 1 while a popup is open and 0 after it, so a pause made twice or
    // a resume made twice shows as 2 or -1 instead of passing unnoticed.
    int held = 0;
    Calls calls;
};

// Looks at direct children only, in child order, so the expected lists in the tables below depend
// on the order in which the popup holds its labels. Node::kNoTag works as a wildcard here: it
// takes the labels of every tag, not just the untagged ones.
std::vector<std::string> textsOf(const Node& node, int tag) {
    std::vector<std::string> texts;
    for (const auto& child : node.getChildren()) {
        const auto* label = dynamic_cast<const Label*>(child.get());
        if (label && (tag == Node::kNoTag || child->getTag() == tag)) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

// A button without a label still gives an entry, the empty string, so positions in the result
// match the menu's own items. A popup that lacks the menu gives an empty list, which is how the
// tests state that there is no bonus button.
std::vector<std::string> buttonsOf(const CCMenuPopup& popup, int menuTag) {
    std::vector<std::string> buttons;
    if (const Node* menu = popup.getChildByTag(menuTag)) {
        for (const auto& item : menu->getChildren()) {
            const std::vector<std::string> label = textsOf(*item, Node::kNoTag);
            buttons.push_back(label.empty() ? "" : label.front());
        }
    }
    return buttons;
}

int countTagged(const Node& node, int tag) {
    int count = 0;
    for (const auto& child : node.getChildren()) {
        count += child->getTag() == tag ? 1 : 0;
    }
    return count;
}

// Runs an owner in a scene of its own and replaces the map and level scenes with empty ones that
// only note that they were asked for. Tests can so follow a press to its destination without
// loading a real map or level.
class MenuPopup : public SceneFixture {
protected:
    MenuPopup() {
        SceneTable::set(SceneId::Map, [this] {
            scenes.push_back("map");
            return Scene::create();
        });
        // The level number is read when the scene is built, not when the press is made: "level 13"
        // in `scenes` therefore shows that currentLevel had been changed before the scene was
        // asked for.
        SceneTable::set(SceneId::Level, [this] {
            scenes.push_back("level " + std::to_string(GameData.currentLevel));
            return Scene::create();
        });
        auto scene = Scene::create();
        owner = std::make_shared<RecordingOwner>();
        scene->addChild(owner);
        driver().runScene(scene);
        driver().stepFrames(1);
        GameData.currentLevel = 12;
    }

    // The local pointer ends with this method, so the reference is good only while the scene keeps
    // the popup. After a press has closed it, a test must no longer use the reference; one that
    // wants to know whether it has gone keeps a weak pointer, as Presses does.
    CCMenuPopup& open(int kind) {
        auto popup = CCMenuPopup::create(kind, driver().scene(), owner.get());
        EXPECT_NE(popup, nullptr);
        driver().stepSeconds(0.5f);  // grown
        return *popup;
    }

    // Taps the button's place on the window, so the press takes the same path as a finger. `index`
    // is the button's position in its menu: for the questions 0 is No and 1 is Yes, for the result
    // 0 is Retry and 1 is Next.
    void press(const CCMenuPopup& popup, int menuTag, size_t index = 0) {
        driver().tap(MenuPopupPresses::button(popup, menuTag, index));
    }

    std::shared_ptr<RecordingOwner> owner;
    Calls scenes;
};

// What one kind must show. `stars` counts the star sprites whether lit or not, and `professor` is
// a part of the figure's image file name.
struct KindShown {
    int kind;
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    int stars;
    const char* professor;
};

class EveryKind : public MenuPopup, public ::testing::WithParamInterface<KindShown> {};

TEST_P(EveryKind, ShowsItsTextsButtonsStarsAndProfessor) {
    GameData.lastStars = 2;
    GameData.lastScore = 23500;
    GameData.movesLeft = 4;
    CCMenuPopup& popup = open(GetParam().kind);
    EXPECT_EQ(textsOf(popup, CCMenuPopup::kLabelTag), GetParam().texts);
    EXPECT_EQ(buttonsOf(popup, CCMenuPopup::kButtonMenuTag), GetParam().buttons);
    // The level result is expected to have three stars here although lastStars is 2: the tag marks
    // unlit stars as well. tallyOf tells the lit ones apart by their colour.
    EXPECT_EQ(countTagged(popup, CCMenuPopup::kStarTag), GetParam().stars);
    EXPECT_EQ(countTagged(popup, CCMenuPopup::kCloseMenuTag), 1);
    EXPECT_EQ(countTagged(popup, CCMenuPopup::kBonusMenuTag), 0);  // level 12 is no tenth level
    // The figure and his shadow share one tag, so the count is asserted before getChildByTag picks
    // one of them for the image check below.
    ASSERT_EQ(countTagged(popup, CCMenuPopup::kProfessorTag), 2);  // and his shadow
    const auto* figure = dynamic_cast<const Sprite*>(popup.getChildByTag(CCMenuPopup::kProfessorTag));
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->getImageFile().find(GetParam().professor), std::string::npos);
}

// Each case is named after its kind's number, so a failure reads for instance Kind10 for
// kUseShuffle. Texts and buttons are listed in child order, the No button before Yes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKind,
    ::testing::Values(
        KindShown{
            CCMenuPopup::kLevelStart, {"Level 12", "Let's see how you do"}, {"Play"}, 3, "professor_start"},
        KindShown{CCMenuPopup::kLevelResult, {"Level 12 Completed"}, {"Retry", "Next"}, 3, "professor_award"},
        KindShown{CCMenuPopup::kQuitLevel,
                  {"Are you sure you want", "to quit this level?", "You will lose 1 token."},
                  {"No", "Yes"},
                  0,
                  "professor_stop"},
        KindShown{CCMenuPopup::kRestartLevel,
                  {"Are you sure you want", "to restart this level?", "You will lose 1 token."},
                  {"No", "Yes"},
                  0,
                  "professor_stop"},
        KindShown{CCMenuPopup::kUseShuffle, {"Use 1 Shuffle?"}, {"No", "Yes"}, 0, "professor_pointer"},
        KindShown{CCMenuPopup::kUseUndo, {"Use 1 Undo?"}, {"No", "Yes"}, 0, "professor_pointer"},
        KindShown{CCMenuPopup::kUndoLocked,
                  {"Complete level 20 to", "unlock the Undo powerup."},
                  {"OK"},
                  0,
                  "professor_pointer"},
        KindShown{CCMenuPopup::kShuffleLocked,
                  {"Complete level 10 to", "unlock the Shuffle powerup."},
                  {"OK"},
                  0,
                  "professor_pointer"},
        KindShown{CCMenuPopup::kUndoUnlocked,
                  {"Outstanding! You've just", "unlocked the Undo powerup."},
                  {"OK"},
                  0,
                  "professor_pointer"},
        KindShown{CCMenuPopup::kShuffleUnlocked,
                  {"Outstanding! You've just", "unlocked the Shuffle powerup."},
                  {"OK"},
                  0,
                  "professor_pointer"}),
    [](const auto& testCase) { return "Kind" + std::to_string(testCase.param.kind); });

// What the result shows at a moment: its three lines and the stars lit.
struct TallyShown {
    std::vector<std::string> lines;
    int litStars = 0;
};

// A line whose label does not exist reads "(none)", while one that exists but is still blank reads
// as an empty string. The count test needs the difference: a blank bonus line means that the bonus
// has not come yet, and a missing one must not pass for that.
TallyShown tallyOf(const CCMenuPopup& popup) {
    TallyShown shown;
    for (int tag : {CCMenuPopup::kScoreLineTag, CCMenuPopup::kBonusLineTag, CCMenuPopup::kTotalLineTag}) {
        const std::vector<std::string> texts = textsOf(popup, tag);
        shown.lines.push_back(texts.empty() ? "(none)" : texts.front());
    }
    for (const auto& child : popup.getChildren()) {
        const auto* star = dynamic_cast<const Sprite*>(child.get());
        // A star counts as lit when it is drawn untinted, in pure white. The null check comes
        // first because the popup has children that are not sprites, such as its labels.
        shown.litStars +=
            star && child->getTag() == CCMenuPopup::kStarTag && star->getColor() == Color3B::white();
    }
    return shown;
}

class ResultCount : public MenuPopup {
protected:
    // The figures have to agree with each other and with kEnd: 19,500 for the level and 4 moves at
    // 1,000 each make 23,500. They are set before any test opens the popup.
    ResultCount() {
        GameData.levelScore = 19500;
        GameData.lastScore = 23500;
        GameData.movesLeft = 4;
        GameData.lastStars = 2;
    }
    const std::vector<std::string> kEnd = {"Score  19,500", "4 moves left \u00d7 1,000",
                                           "Total Score: 23,500"};
};

// The level's score counts up first; the bonus line comes once it is whole and the total counts
// on to the final score; only then do the stars light, one at a time, as many as were earned.
TEST_F(ResultCount, TheScoreCountsUpThenTheBonusThenTheStarsLightOneByOne) {
    // open() has already let half a second pass, so the first sample is taken then; 40 samples 0.1
    // s apart follow the count for four seconds more. The expected 0 at the head of litSeen means
    // that no star may be lit by the first sample.
    CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
    std::vector<int> litSeen;
    for (int frame = 0; frame < 40; ++frame) {
        const TallyShown shown = tallyOf(popup);
        if (!shown.lines[1].empty()) {
            EXPECT_EQ(shown.lines[0], kEnd[0]) << frame;
        }
        // Compares all three lines, so a star that lights while the total is still counting fails
        // here.
        if (shown.litStars > 0) {
            EXPECT_EQ(shown.lines, kEnd) << frame;
        }
        // Keeps changes only: samples of 0, 0, 1, 1, 2 become 0, 1, 2. Two stars lighting together
        // would give 0, 2, and a star going out again would add an entry. Each step has to last
        // long enough for a sample 0.1 s apart to meet it.
        if (litSeen.empty() || litSeen.back() != shown.litStars) {
            litSeen.push_back(shown.litStars);
        }
        driver().stepSeconds(0.1f);
    }
    EXPECT_EQ(litSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tallyOf(popup).lines, kEnd);
}

// A tap on the popup, away from its buttons, shows the end of the count at once.
TEST_F(ResultCount, ATapShowsTheEndAtOnce) {
    CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
    // The count must still be running after the half second in open(), or the tap would prove
    // nothing. A shorter count in the popup would make this line fail first.
    EXPECT_NE(tallyOf(popup).lines, kEnd);
    driver().tap(popup.convertToWorldSpace(
        {popup.getContentSize().width * 0.5f, popup.getContentSize().height * 0.6f}));
    // One frame is all the popup gets, so the lines and both stars have to jump to their end
    // together rather than merely run faster.
    driver().stepFrames(1);
    EXPECT_EQ(tallyOf(popup).lines, kEnd);
    EXPECT_EQ(tallyOf(popup).litStars, 2);
}

struct StartShown {
    const char* name;
    int level;
    int bestScore;
    std::vector<std::string> texts;
};

class LevelStart : public MenuPopup, public ::testing::WithParamInterface<StartShown> {};

// The best score so far, or an invitation, under the title; under the three stars the scores
// that earn them, from the level's reference score (31770 for level 1: 70 % and 85 % of it,
// rounded down to thousands), whatever the best score.
TEST_P(LevelStart, ShowsTheBestScoreAndTheScoreOfEachStar) {
    GameData.currentLevel = GetParam().level;
    // The third value of the record is the best score, which decides between the invitation (0)
    // and the "High Score" line.
    GameData.SetLevel(GetParam().level, CLevelData{10.0, 1, GetParam().bestScore, false});
    CCMenuPopup& popup = open(CCMenuPopup::kLevelStart);
    EXPECT_EQ(textsOf(popup, CCMenuPopup::kLabelTag), GetParam().texts);
    // 70 % of 31,770 is 22,239 and 85 % is 27,004.5, which give 22,000 and 27,000. The first star
    // carries a word, not a score. Both level 1 cases come through here, so a best score of 20,000
    // is shown to leave these texts alone.
    if (GetParam().level == 1) {
        EXPECT_EQ(textsOf(popup, CCMenuPopup::kStarScoreTag),
                  (std::vector<std::string>{"Finish", "22,000", "27,000"}));
    }
}

// Bonus levels start at 1000 and are shown counted from one: 1003 - 1000 + 1 gives "Bonus Level
// 4".
INSTANTIATE_TEST_SUITE_P(
    Scores, LevelStart,
    ::testing::Values(StartShown{"NeverPlayed", 1, 0, {"Level 1", "Let's see how you do"}},
                      StartShown{"Played", 1, 20000, {"Level 1", "High Score  20,000"}},
                      StartShown{"BonusLevel", 1003, 0, {"Bonus Level 4", "Let's see how you do"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// 1000 is in the list because it divides by ten and yet must offer no bonus: it is a bonus level
// itself. A plain test for a multiple of ten would fail on it.
TEST_F(MenuPopup, TheResultOfATenthLevelOffersTheTiltedBonus) {
    for (const int level : {10, 110, 11, 1000}) {
        GameData.currentLevel = level;
        CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
        const bool tenth = level == 10 || level == 110;
        EXPECT_EQ(buttonsOf(popup, CCMenuPopup::kBonusMenuTag), tenth ? Calls{"Bonus"} : Calls{}) << level;
        if (tenth) {
            // The tilt belongs to the button inside the menu, not to the menu node.
            EXPECT_FLOAT_EQ(popup.getChildByTag(CCMenuPopup::kBonusMenuTag)->getChildren()[0]->getRotation(),
                            20.0f);
        }
        popup.removeFromParent();
    }
}

// One press and where it must lead. In every row just one of `ownerCalls` and `scenes` is filled,
// and the test compares both, so a press that reached its destination and something else as well
// fails.
struct Press {
    const char* name;
    int kind;
    int menuTag;
    size_t index;
    int level;
    Calls ownerCalls;
    Calls scenes;
};

class Presses : public MenuPopup, public ::testing::WithParamInterface<Press> {};

// A press leads nowhere for 0.45 s (the popup pops first), then to its one destination; the
// popup has gone 0.5 s after the press.
TEST_P(Presses, LeadToTheirDestinationAfterThePop) {
    const Press& p = GetParam();
    GameData.currentLevel = p.level;
    // A record is what opens a level, even one holding only zeros and false. These three are where
    // the table's presses lead: 13 follows 12, 1003 is the bonus of level 40 (1000 + 40 / 10 - 1),
    // and 41 follows that bonus level.
    for (const int level : {13, 41, 1003}) {
        GameData.SetLevel(level, CLevelData{0.0, 0, 0, false});
    }
    CCMenuPopup& popup = open(p.kind);
    // Taken before the press, since the popup is destroyed during the test and its reference
    // cannot be asked afterwards. That it expires also shows that no finished action or callback
    // keeps the popup alive.
    auto alive = popup.weak_from_this();
    press(popup, p.menuTag, p.index);
    // 0.4 s stays short of the 0.45 s delay; the further 0.15 s makes 0.55 s, past both the
    // destination and the popup's removal at 0.5 s. Changing the popup's timing means changing
    // these steps too.
    driver().stepSeconds(0.4f);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_TRUE(scenes.empty());
    driver().stepSeconds(0.15f);
    EXPECT_EQ(owner->calls, p.ownerCalls);
    EXPECT_EQ(scenes, p.scenes);
    EXPECT_TRUE(alive.expired());
}

constexpr int kButtons = CCMenuPopup::kButtonMenuTag;
constexpr int kClose = CCMenuPopup::kCloseMenuTag;
constexpr int kBonus = CCMenuPopup::kBonusMenuTag;

// The close button is not a plain dismissal for every kind. On the result it quits the level, and
// on the locked and unlocked notices it does what OK does, because the owner is waiting to go on.
// The kinds whose close button leads nowhere are in Dismissals.
INSTANTIATE_TEST_SUITE_P(
    Destinations, Presses,
    ::testing::Values(
        Press{"StartPlay", CCMenuPopup::kLevelStart, kButtons, 0, 12, {}, {"level 12"}},
        Press{"ResultRetry", CCMenuPopup::kLevelResult, kButtons, 0, 12, {"reset"}, {}},
        Press{"ResultNext", CCMenuPopup::kLevelResult, kButtons, 1, 12, {}, {"level 13"}},
        Press{"ResultNextAfterABonusLevel", CCMenuPopup::kLevelResult, kButtons, 1, 1003, {}, {"level 41"}},
        Press{"ResultBonus", CCMenuPopup::kLevelResult, kBonus, 0, 40, {}, {"level 1003"}},
        Press{"ResultClose", CCMenuPopup::kLevelResult, kClose, 0, 12, {"Quit"}, {}},
        Press{"QuitYes", CCMenuPopup::kQuitLevel, kButtons, 1, 12, {"Quit"}, {}},
        Press{"RestartYes", CCMenuPopup::kRestartLevel, kButtons, 1, 12, {"reset"}, {}},
        Press{"ShuffleYes", CCMenuPopup::kUseShuffle, kButtons, 1, 12, {"OnConfirmShuffle"}, {}},
        Press{"UndoYes", CCMenuPopup::kUseUndo, kButtons, 1, 12, {"OnConfirmUndo"}, {}},
        Press{"LockedOK", CCMenuPopup::kUndoLocked, kButtons, 0, 12, {"resetShowMenu"}, {}},
        Press{"LockedClose", CCMenuPopup::kShuffleLocked, kClose, 0, 12, {"resetShowMenu"}, {}},
        Press{"UnlockedOK", CCMenuPopup::kShuffleUnlocked, kButtons, 0, 10, {"OnLevelCompletedFinished"}, {}},
        Press{"UnlockedClose", CCMenuPopup::kUndoUnlocked, kClose, 0, 20, {"OnLevelCompletedFinished"}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct Dismissal {
    const char* name;
    int kind;
    int menuTag;
    size_t index;
};

class Dismissals : public MenuPopup, public ::testing::WithParamInterface<Dismissal> {};

// No and the close button lead nowhere: the owner's touches come back at once and the close
// callback is told.
TEST_P(Dismissals, LeadNowhereAndTellTheCloseCallback) {
    CCMenuPopup& popup = open(GetParam().kind);
    int closed = 0;
    popup.closeCallback = [&closed] { ++closed; };
    EXPECT_EQ(owner->held, 1);
    press(popup, GetParam().menuTag, GetParam().index);
    // Checked with no further time stepped after the tap: a dismissal gives the touches back
    // immediately, whereas a press with a destination keeps them held until the popup has popped.
    EXPECT_EQ(owner->held, 0);
    EXPECT_EQ(closed, 1);
    // Well past the 0.45 s after which a destination would be called, so a call that was merely
    // delayed would show up in the checks below.
    driver().stepSeconds(1.0f);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(MenuPopupPresses::open(driver()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Dismissals,
                         ::testing::Values(Dismissal{"StartClose", CCMenuPopup::kLevelStart, kClose, 0},
                                           Dismissal{"QuitNo", CCMenuPopup::kQuitLevel, kButtons, 0},
                                           Dismissal{"RestartClose", CCMenuPopup::kRestartLevel, kClose, 0},
                                           Dismissal{"ShuffleNo", CCMenuPopup::kUseShuffle, kButtons, 0},
                                           Dismissal{"UndoClose", CCMenuPopup::kUseUndo, kClose, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The professor of the level start holds up the super potion as the board shows it: the gray body of its own
// image with the zap overlay, not a red potion.
TEST_F(MenuPopup, TheSuperGoalIsHeldUpAsTheBoardShowsIt) {
    // Gives level 12, the fixture's current level, a goal of two super potions. This and the
    // images have to be in place before open(), since the popup picks what the professor holds as
    // it is built.
    addGameFile("Levels/12.xml", R"(<level><super count="2"/><moves count="20"/></level>)");
    const auto png =
        Director::instance().getFileSource()->readFile(GameData.getResourcePath("Potions/orange_potion.png"));
    ASSERT_TRUE(png);
    // One real picture serves under all three names: the images only have to load, and the test
    // goes by file names, not by pixels.
    for (const char* prefix : {"gray_", "white_", "zap_"}) {
        addGameFile(std::string(prefix) + "orange_potion.png", *png);
    }
    CCMenuPopup& popup = open(CCMenuPopup::kLevelStart);
    const Sprite* held = nullptr;
    for (const auto& child : popup.getChildren()) {
        // Two children carry the professor's tag, the figure and his shadow, so the one wanted is
        // found by the tile it holds.
        if (child->getTag() == CCMenuPopup::kProfessorTag &&
            child->getChildByTag(CCMenuPopup::kHeldTileTag)) {
            held = dynamic_cast<const Sprite*>(child->getChildByTag(CCMenuPopup::kHeldTileTag));
        }
    }
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held->getImageFile().find("gray_orange_potion.png"), std::string::npos);
    std::vector<std::string> overlays;
    for (const auto& child : held->getChildren()) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(child.get())) {
            overlays.push_back(std::filesystem::path(sprite->getImageFile()).filename().string());
        }
    }
    EXPECT_NE(std::find(overlays.begin(), overlays.end(), "zap_orange_potion.png"), overlays.end());
}

// open() always passes the recording owner, so the popup is created directly here. Without an
// owner there is nobody to pause or resume, and closing must still run the close callback.
TEST_F(MenuPopup, TheMapMayOpenTheLevelStartWithNoOwner) {
    auto popup = CCMenuPopup::create(CCMenuPopup::kLevelStart, driver().scene(), nullptr);
    ASSERT_NE(popup, nullptr);
    bool closed = false;
    popup->closeCallback = [&closed] { closed = true; };
    driver().stepSeconds(0.5f);
    press(*popup, kClose);
    driver().stepSeconds(1.0f);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(scenes.empty());
}

// The handlers are called directly, with no frame between them, so it is their own guard that is
// tested and not the menu's touch handling. The first one wins: Next goes ahead, while the retry
// and the close are dropped.
TEST_F(MenuPopup, ASecondPressIsIgnored) {
    GameData.SetLevel(13, CLevelData{0.0, 0, 0, false});
    CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
    popup.OnNextLevel(nullptr);
    popup.OnRetryLevel(nullptr);
    popup.closeMenu(nullptr);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(scenes, Calls{"level 13"});
    EXPECT_TRUE(owner->calls.empty());
    // Had the ignored close given the touches back as well, the count would be -1.
    EXPECT_EQ(owner->held, 0);
}

TEST_F(MenuPopup, TheOwnersTouchesComeBackJustBeforeTheDestination) {
    CCMenuPopup& popup = open(CCMenuPopup::kUseUndo);
    EXPECT_EQ(owner->held, 1);
    popup.OnConfirmUndo(nullptr);
    driver().stepSeconds(0.4f);
    EXPECT_EQ(owner->held, 1);  // no swap can start before the undo is made
    driver().stepSeconds(0.1f);
    EXPECT_EQ(owner->held, 0);
    EXPECT_EQ(owner->calls, Calls{"OnConfirmUndo"});
}

// 110 is the last ordinary level and 1010 the last bonus level, the one that follows level 110, so
// neither has a level to go on to.
class AfterTheLastLevel : public MenuPopup, public ::testing::WithParamInterface<int> {};

TEST_P(AfterTheLastLevel, NextAsksForMoreLevelsOnTheMap) {
    GameData.currentLevel = GetParam();
    CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
    popup.OnNextLevel(nullptr);
    driver().stepSeconds(1.0f);
    EXPECT_TRUE(GameData.moreLevelsPrompt);
    EXPECT_EQ(scenes, Calls{"map"});
    // The level number must not move past the end on the way to the map.
    EXPECT_EQ(GameData.currentLevel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, AfterTheLastLevel, ::testing::Values(110, 1010));

// Level 31 is given no record here, which leaves it locked, in contrast to level 13 in the tests
// above. The press must then change neither the scene nor the current level.
TEST_F(MenuPopup, ALockedNextLevelLeavesTheSceneAsItIs) {
    GameData.currentLevel = 30;
    CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
    popup.OnNextLevel(nullptr);
    driver().stepSeconds(1.0f);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(GameData.currentLevel, 30);
}

TEST_F(MenuPopup, GrowsToTheWindowAndFollowsEveryChangeOfItsSize) {
    CCMenuPopup& popup = open(CCMenuPopup::kUseShuffle);
    const float width = popup.getContentSize().width;
    // The popup is fitted to 97 % of the window's width, 540 here. The target is exact, whereas
    // the scale on screen is only required to be within 3 % of it.
    EXPECT_NEAR(popup.getTargetScale(), 540.0f / width * 0.97f, 1e-4f);
    EXPECT_NEAR(popup.getScaleX(), popup.getTargetScale(), popup.getTargetScale() * 0.03f);
    driver().director().setWinSize({400, 700});
    // One frame is enough for the new centre, half of 400 by 700, and for the new target scale;
    // the scale itself gets a second to follow.
    driver().stepFrames(1);
    EXPECT_EQ(popup.getPosition(), Vec2(200, 350));
    EXPECT_NEAR(popup.getTargetScale(), 400.0f / width * 0.97f, 1e-4f);
    driver().stepSeconds(1.0f);
    EXPECT_NEAR(popup.getScaleX(), popup.getTargetScale(), popup.getTargetScale() * 0.03f);
    rotate();
    driver().stepFrames(1);
    // The sides have changed places, 700 by 400, so the centre is now at 350, 200.
    EXPECT_EQ(popup.getPosition(), Vec2(350, 200));
}

TEST_F(MenuPopup, WithoutItsImageThereIsNoPopupAndNothingIsHeld) {
    GameData.resourceDir = "Missing/";
    EXPECT_EQ(CCMenuPopup::create(CCMenuPopup::kUseShuffle, driver().scene(), owner.get()), nullptr);
    // The owner may be paused only once the popup is certain to exist. A pause before the image
    // check would leave touches held with no popup to release them.
    EXPECT_EQ(owner->held, 0);
    EXPECT_TRUE(log().contains("CCMenuPopup: Missing/menu.png is missing; kind 10 not shown"));
}

struct Reward {
    const char* name;
    bool shuffleUnlocked;
    bool undoUnlocked;
};

class FirstThreeStars : public MenuPopup, public ::testing::WithParamInterface<Reward> {};

// One draw out of twenty decides: none while shuffle is locked; a shuffle always while undo is
// locked; otherwise an undo for 0 to 9, a shuffle for 10 to 15, a continue for 16 to 19.
TEST_P(FirstThreeStars, EarnTheRewardTheDrawDecides) {
    GameData.shuffleUnlocked = GetParam().shuffleUnlocked;
    GameData.undoUnlocked = GetParam().undoUnlocked;
    // Set once for all 40 openings, each of which is expected to reward again: opening the result
    // does not clear the flag.
    GameData.firstThreeStars = true;
    GameData.lastStars = 3;
    int undos = 0, shuffles = 0, continues = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        GameData.randomSource.seed(seed);
        // A second source with the same seed foretells the popup's draw. That holds only while the
        // draw is the first number taken from GameData.randomSource after seeding, so any other
        // random choice made earlier in opening the result would break this test.
        RandomSource copy;
        copy.seed(seed);
        const int draw = static_cast<int>(copy.next() % 20);
        // Undos, shuffles, continues: `gained`, `expected` and the loop over kinds all rely on
        // this order.
        const int before[] = {GameData.undos, GameData.shuffles, GameData.continues};
        CCMenuPopup& popup = open(CCMenuPopup::kLevelResult);
        const int gained[] = {GameData.undos - before[0], GameData.shuffles - before[1],
                              GameData.continues - before[2]};
        // With both unlocked, a draw of 9 gives 0 (undo), 10 and 15 give 1 (shuffle) and 16 gives
        // 2 (continue); with undo locked, a draw of 3 gives 1. While shuffle is locked the result
        // is -1, which equals no kind, so the loop below expects all three counts to stay as they
        // were.
        const int expected = !GetParam().shuffleUnlocked             ? -1
                             : GetParam().undoUnlocked && draw <= 9  ? 0
                             : GetParam().undoUnlocked && draw >= 16 ? 2
                                                                     : 1;
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(gained[kind], kind == expected ? 1 : 0) << "draw " << draw;
        }
        undos += gained[0], shuffles += gained[1], continues += gained[2];
        popup.removeFromParent();
    }
    // Each reward is stored as it is given.
    EXPECT_EQ(GameData.database->GetVarAsInt("undos", -1), undos > 0 ? GameData.undos : -1);
    // The default of -1 stands for a value that was never written: a kind that was not given must
    // not be stored at all, and one that was must be stored with its latest count.
    EXPECT_EQ(GameData.database->GetVarAsInt("shuffles", -1), shuffles > 0 ? GameData.shuffles : -1);
    EXPECT_EQ(GameData.database->GetVarAsInt("continues", -1), continues > 0 ? GameData.continues : -1);
    // Only with both unlocked can all three rewards come up. The 40 seeds have to reach each of
    // them, or a range would have gone untested.
    if (GetParam().shuffleUnlocked && GetParam().undoUnlocked) {
        EXPECT_GT(undos, 0);
        EXPECT_GT(shuffles, 0);
        EXPECT_GT(continues, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Unlocks, FirstThreeStars,
                         ::testing::Values(Reward{"ShuffleLocked", false, false},
                                           Reward{"UndoLocked", true, false}, Reward{"BothOpen", true, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
