#include "level/CCBubblePopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "state/CGameData.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBoardSide = 504;
const Vec2 kBoardCorner{18, 228};
// Half of 504 is 252, so the centre lies at (18 + 252, 228 + 252) = (270, 480) in scene
// coordinates.
const Vec2 kBoardCentre = kBoardCorner + Vec2(kBoardSide / 2, kBoardSide / 2);

/// A level scene that writes down what the bubble asks of it.
class RecordingLevelScene : public Layer, public CCBubblePopupScene {
public:
    // Keeps a reference to the caller's list, not a copy, so the list has to exist for as long as
    // this scene can be called.
    explicit RecordingLevelScene(std::vector<std::string>& events) : events_(events) {}

    // Records the code but not the place or type. The table is read with at(), so a code that is
    // not listed throws instead of giving a wrong picture. O and ! share the orange image, so the
    // image alone cannot tell a super potion from an ordinary orange one.
    std::shared_ptr<CCPotion> addTile(char code, Vec2, int type) override {
        events_.push_back(std::string("addTile ") + code);
        static const std::map<char, const char*> images = {
            {'R', "red_potion.png"},    {'Y', "yellow_potion.png"}, {'B', "blue_potion.png"},
            {'G', "green_potion.png"},  {'O', "orange_potion.png"}, {'V', "purple_potion.png"},
            {'X', "poison_potion.png"}, {'!', "orange_potion.png"}};
        return CCPotion::create(images.at(code), code, type, 1.0f);
    }
    void setLevelRunning(bool running) override {
        events_.push_back(running ? "levelRunning" : "levelStopped");
    }
    void DisableShuffleButton() override { events_.push_back("DisableShuffleButton"); }
    void OnShuffle() override { events_.push_back("OnShuffle"); }
    void OnPowerUpUnlocked() override { events_.push_back("OnPowerUpUnlocked"); }
    void OnLevelCompletedFinished() override { events_.push_back("OnLevelCompletedFinished"); }
    // The scene charges the token (once); the tests read the token count.
    void chargeFailureToken() override { GameData.LoseToken(); }

private:
    std::vector<std::string>& events_;
};

struct Stamped {
    std::string event;
    float seconds;
};

// Gives each test a running scene with an empty board in it and one event list. Tests call
// events.clear() when the calls made while the bubble opens, such as addTile or
// DisableShuffleButton, do not belong to what they check.
class BubblePopup : public SceneFixture {
protected:
    // The level scene has to be the board's parent before a bubble opens, since the bubble is
    // given just the board and reaches the level scene through it. With sound on by default, a
    // test of silence has to switch it off itself.
    BubblePopup() {
        GameData.soundOn = true;
        GameData.soundFxVolume = 0.5f;
        for (auto [id, name] :
             {std::pair{SceneId::Map, "map scene"}, std::pair{SceneId::Level, "level scene"}}) {
            // The factory logs its name when the scene is asked for, so "map scene" in the list
            // marks the moment of the change. The scene it returns is empty.
            SceneTable::set(id, [this, name] {
                events.push_back(name);
                return Scene::create();
            });
        }
        auto scene = Scene::create();
        level = std::make_shared<RecordingLevelScene>(events);
        board = LayerColor::create({20, 20, 40, 255}, kBoardSide, kBoardSide);
        board->setPosition(kBoardCorner);
        level->addChild(board);
        scene->addChild(level);
        driver().runScene(scene);
        driver().stepFrames(1);
    }

    // The handlers are attached after create() returns, so whatever the bubble does during
    // creation is logged before they can be called. A null result is handed on for the test to
    // check.
    CCBubblePopupPtr open(int kind, int goalKinds = 1) {
        auto bubble = CCBubblePopup::create(kind, 0.8f, board.get(), goalKinds);
        if (bubble) {
            bubble->setPopHandler([this] { events.push_back("pop handler"); });
            bubble->setContinueHandler([this] { events.push_back("continue handler"); });
        }
        return bubble;
    }

    // Changes the listed entries and leaves the other goals as they are. It has to run before
    // open(), because the bubble builds its goal pictures while it is created.
    void setGoals(std::initializer_list<std::pair<int, int>> goals) {
        for (auto [index, count] : goals) {
            GameData.levelGoals[index] = count;
        }
    }

    /// Steps frame by frame, stamping each new event with the time since the call; the bubble
    /// leaving the board counts as the event "removed".
    std::vector<Stamped> runFor(const CCBubblePopup& bubble, float seconds) {
        std::vector<Stamped> stamped;
        // Events logged before the call are skipped, so callers need not clear the list first.
        size_t seen = events.size();
        // A bubble that has already left its parent is not reported as removed a second time.
        bool removed = bubble.getParent() == nullptr;
        // Rounding keeps the frame count right when the float division lands just under a whole
        // number: 3 seconds must give 180 frames, where cutting off the fraction could give 179.
        for (int frame = 1; frame <= static_cast<int>(std::lround(seconds / kFrame)); ++frame) {
            driver().stepFrames(1);
            // New events are stored before the check for removal, so within one frame "removed"
            // comes last. The goals case of the timing test relies on this, as it expects
            // "levelRunning" and "removed" at the same time.
            for (; seen < events.size(); ++seen) {
                stamped.push_back({events[seen], static_cast<float>(frame) * kFrame});
            }
            if (!removed && bubble.getParent() == nullptr) {
                removed = true;
                stamped.push_back({"removed", static_cast<float>(frame) * kFrame});
            }
        }
        return stamped;
    }

    // Gives a count instead of a yes or no, so that a test can notice a second burst sound.
    int popSounds() const {
        return static_cast<int>(
            std::count_if(audio().effects().begin(), audio().effects().end(),
                          [](const auto& effect) { return effect.path == "Audio/bubble_pop.wav"; }));
    }

    // Finds an item by its place in the menu. In the failure bubble's button menu, 0 is Retry and
    // 1 is Continue; the close menu has its item at 0. The result is null when the menu is absent,
    // the index is too high or the child is not a menu item.
    MenuItem* button(const CCBubblePopup& bubble, int menuTag, size_t index) const {
        auto* menu = bubble.getChildByTag(menuTag);
        if (!menu || menu->getChildrenCount() <= index) {
            return nullptr;
        }
        return dynamic_cast<MenuItem*>(menu->getChildren()[index].get());
    }

    // The item's middle is worked out in its own coordinates and then converted, so the tap
    // follows the bubble's current scale and position. A failed assertion here leaves this helper
    // but not the test that called it.
    void tapButton(const CCBubblePopup& bubble, int menuTag, size_t index) {
        MenuItem* item = button(bubble, menuTag, index);
        ASSERT_NE(item, nullptr);
        const Size size = item->getContentSize();
        driver().tap(item->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    std::vector<std::string> events;
    std::shared_ptr<RecordingLevelScene> level;
    LayerColorPtr board;
};

// Visits a node before its children and goes on below labels too. Repeated texts are kept, and
// visibility is not looked at, so hidden labels count as well.
void collectTexts(const Node& node, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        texts.push_back(label->getString());
    }
    for (const NodePtr& child : node.getChildren()) {
        collectTexts(*child, texts);
    }
}

std::vector<std::string> textsOf(const Node& node) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return texts;
}

// Returns the first match in the same parent-first order, or null. The pointer is borrowed from
// the node tree, so the caller must keep the bubble alive while using it.
const Label* labelWithText(const Node& node, const std::string& text) {
    if (const auto* label = dynamic_cast<const Label*>(&node); label && label->getString() == text) {
        return label;
    }
    for (const NodePtr& child : node.getChildren()) {
        if (const Label* found = labelWithText(*child, text)) {
            return found;
        }
    }
    return nullptr;
}

// The prepare step runs after the common values are set, so a case states just what differs from
// them. The texts are the complete set expected, in any order.
struct ContentsCase {
    const char* name;
    int kind;
    std::function<void()> prepare;
    std::vector<std::string> texts;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the object's raw bytes.
void PrintTo(const ContentsCase& test, std::ostream* out) {
    *out << test.name;
}

class BubbleContents : public BubblePopup, public ::testing::WithParamInterface<ContentsCase> {};

// The failure text announces a loss that is charged when the bubble bursts: with 5 tokens it
// already says 4 are left. Two failures in a row stay below the seven that bring a reward, whose
// texts would otherwise join the set. The matcher accepts no missing and no extra text.
TEST_P(BubbleContents, ShowsTheTextsOfItsKind) {
    GameData.currentLevel = 12;
    GameData.continues = 3;
    GameData.failedInARow = 2;
    GameData.levelScore = 23230;
    GameData.tokens = 5;
    GetParam().prepare();
    auto bubble = open(GetParam().kind);
    ASSERT_NE(bubble, nullptr);
    EXPECT_THAT(textsOf(*bubble), UnorderedElementsAreArray(GetParam().texts));
}

// Bonus levels are numbered from 1000 but shown from 1, so 1003 reads as Bonus Level 4 and 1000 as
// Bonus Level 1. Running out of time, with secondsLeft at 0, changes the offer from 5 extra moves
// to 30 seconds. The continue texts disappear both when no continue is left and when a shuffle has
// failed.
const ContentsCase kContents[] = {
    {"Completed", CCBubblePopup::kCompleted, [] {}, {"Outstanding!", "Level 12 Completed"}},
    {"BonusCompleted",
     CCBubblePopup::kCompleted,
     [] { GameData.currentLevel = 1003; },
     {"Outstanding!", "Bonus Level 4 Completed"}},
    {"Shuffling", CCBubblePopup::kShuffling, [] {}, {"Shuffling"}},
    {"Failed",
     CCBubblePopup::kFailed,
     [] {},
     {"Level 12 Failed", "Score 23,230", "1 token lost", "4 tokens left, next in 30:00", "Retry",
      "Use 1 Continue", "5 extra moves"}},
    {"FailedOnTime",
     CCBubblePopup::kFailed,
     [] { GameData.secondsLeft = 0; },
     {"Level 12 Failed", "Score 23,230", "1 token lost", "4 tokens left, next in 30:00", "Retry",
      "Use 1 Continue", "+ 30 seconds"}},
    {"BonusFailed",
     CCBubblePopup::kFailed,
     [] { GameData.currentLevel = 1000; },
     {"Bonus Level 1 Failed", "Score 23,230", "1 token lost", "4 tokens left, next in 30:00", "Retry",
      "Use 1 Continue", "5 extra moves"}},
    {"FailedShuffleLeavesNoContinue",
     CCBubblePopup::kFailed,
     [] { GameData.shuffleFailed = true; },
     {"Level 12 Failed", "Score 23,230", "1 token lost", "4 tokens left, next in 30:00", "Retry"}},
    {"FailedWithoutContinues",
     CCBubblePopup::kFailed,
     [] { GameData.continues = 0; },
     {"Level 12 Failed", "Score 23,230", "1 token lost", "4 tokens left, next in 30:00", "Retry"}},
    {"GoalsPoisonTimed",
     CCBubblePopup::kGoals,
     [] {
         GameData.levelGoals[GoalIndex::kPoison] = 3;
         GameData.secondsLeft = 90;
     },
     {"Bring down 3 Poisons", "3", "Timed"}},
    {"GoalsPurple",
     CCBubblePopup::kGoals,
     [] { GameData.levelGoals[GoalIndex::kViolet] = 25; },
     {"Collect 25 Purple Potions", "25"}},
    {"GoalsFrozen",
     CCBubblePopup::kGoals,
     [] { GameData.levelGoals[GoalIndex::kFrozen] = 9; },
     {"Unlock 9 Frozen Potions", "9"}},
    {"GoalsBlocked",
     CCBubblePopup::kGoals,
     [] { GameData.levelGoals[GoalIndex::kBlocked] = 4; },
     {"Unlock 4 Blocked Potions", "4"}},
    {"GoalsSuper",
     CCBubblePopup::kGoals,
     [] { GameData.levelGoals[GoalIndex::kSuperUsed] = 2; },
     {"Use 2 Super Potions", "2"}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, BubbleContents, ::testing::ValuesIn(kContents),
                         [](const auto& test) { return std::string(test.param.name); });

// With one goal the heading names the potion and its count; with two it turns general, and the
// counts are left to the goal bubbles.
TEST_F(BubblePopup, SeveralGoalsAskToCollectThese) {
    setGoals({{GoalIndex::kRed, 20}, {GoalIndex::kBlocked, 6}});
    auto bubble = open(CCBubblePopup::kGoals, 2);
    ASSERT_NE(bubble, nullptr);
    EXPECT_THAT(textsOf(*bubble), UnorderedElementsAreArray({"Collect these Potions", "20", "6"}));
}

TEST_F(BubblePopup, BonusTitleIsSmaller) {
    GameData.currentLevel = 1003;
    auto bubble = open(CCBubblePopup::kCompleted);
    ASSERT_NE(bubble, nullptr);
    const Label* bonus = labelWithText(*bubble, "Bonus Level 4 Completed");
    const Label* outstanding = labelWithText(*bubble, "Outstanding!");
    ASSERT_TRUE(bonus && outstanding);
    EXPECT_FLOAT_EQ(bonus->getScale(), 0.7f * outstanding->getScale());
}

// Goals lists the entries that get a count, while goalKinds is the number passed to the bubble,
// and the two may differ. Each x is a fraction of the bubble's width, in the order the goal
// bubbles were added.
struct PlacesCase {
    std::vector<int> goals;
    int goalKinds;
    std::vector<float> xs;
};

void PrintTo(const PlacesCase& test, std::ostream* out) {
    *out << test.goalKinds << " goal kinds";
}

class GoalPlaces : public BubblePopup, public ::testing::WithParamInterface<PlacesCase> {};

// The count 10 + index is never zero for the listed goals, as a goal without a count would not be
// shown. The first goal bubble goes to 0.3 of the width, the second to 0.7 and a third to 0.5,
// while a lone one sits at 0.5. Of four goals the first three are shown, so the check covers just
// as many goals as there are places.
TEST_P(GoalPlaces, TakeLeftRightThenMiddleInGoalOrder) {
    for (int index : GetParam().goals) {
        GameData.levelGoals[index] = 10 + index;
    }
    auto bubble = open(CCBubblePopup::kGoals, GetParam().goalKinds);
    ASSERT_NE(bubble, nullptr);
    const Size size = bubble->getContentSize();
    std::vector<float> xs;
    std::vector<int> pictureTags;
    for (const NodePtr& child : bubble->getChildren()) {
        if (child->getTag() != CCBubblePopup::kGoalBubbleTag) {
            continue;
        }
        xs.push_back(child->getPositionX() / size.width);
        EXPECT_FLOAT_EQ(child->getPositionY(), size.height / 1.4f);
        for (int index : GetParam().goals) {
            if (child->getChildByTag(GoalIndex::panelTag(index))) {
                pictureTags.push_back(index);
            }
        }
    }
    ASSERT_EQ(xs.size(), GetParam().xs.size());
    for (size_t place = 0; place < xs.size(); ++place) {
        EXPECT_NEAR(xs[place], GetParam().xs[place], 1e-5f);
        EXPECT_EQ(pictureTags[place], GetParam().goals[place]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Goals, GoalPlaces,
    ::testing::Values(PlacesCase{{GoalIndex::kFrozen}, 1, {0.5f}},
                      PlacesCase{{GoalIndex::kPoison, GoalIndex::kSuperUsed}, 2, {0.3f, 0.7f}},
                      // One colour goal and a super goal of no count: only the colour shows, in the middle.
                      PlacesCase{{GoalIndex::kRed}, 2, {0.5f}},
                      PlacesCase{{GoalIndex::kRed, 3, GoalIndex::kBlocked}, 3, {0.3f, 0.7f, 0.5f}},
                      PlacesCase{{GoalIndex::kRed, 2, 4, 5}, 4, {0.3f, 0.7f, 0.5f}}));

// The exact match also shows that each potion is asked for once. The goal at kRed + 3 asks for
// code G.
TEST_F(BubblePopup, ColourGoalsAskTheLevelSceneForTheirPotion) {
    setGoals({{GoalIndex::kPoison, 2}, {GoalIndex::kRed + 3, 8}});
    auto bubble = open(CCBubblePopup::kGoals, 2);
    EXPECT_THAT(events, ElementsAre("addTile X", "addTile G"));
}

TEST_F(BubblePopup, TheSuperGoalShowsTheSuperPotionOfTheBoard) {
    setGoals({{GoalIndex::kSuperUsed, 2}});
    auto bubble = open(CCBubblePopup::kGoals, 1);
    ASSERT_NE(bubble, nullptr);
    EXPECT_THAT(events, ElementsAre("addTile !"));
    Node* goal = bubble->getChildByTag(CCBubblePopup::kGoalBubbleTag);
    auto* picture =
        goal ? dynamic_cast<CCPotion*>(goal->getChildByTag(GoalIndex::panelTag(GoalIndex::kSuperUsed)))
             : nullptr;
    ASSERT_NE(picture, nullptr);
    // The type has to be checked as well, because the test's level scene uses the same image for
    // the super potion and the orange one.
    EXPECT_EQ(picture->getType(), CCPotion::kTypeSuper);
}

TEST_F(BubblePopup, TapBurstsTheGoalsBubbleAtOnceAndOnlyOnce) {
    setGoals({{GoalIndex::kRed, 20}});
    auto bubble = open(CCBubblePopup::kGoals);
    ASSERT_NE(bubble, nullptr);
    driver().stepFrames(10);
    driver().tap(kBoardCentre);
    EXPECT_TRUE(bubble->isPopped());
    EXPECT_EQ(popSounds(), 1);
    // No frame is stepped between the tap and these checks, so the sound and the pop handler must
    // come from the tap itself.
    EXPECT_THAT(events, ElementsAre("addTile R", "pop handler"));
    driver().stepFrames(3);
    driver().tap(kBoardCentre);
    EXPECT_EQ(popSounds(), 1);
    // Collects what follows the second tap: the level starts running once and the bubble then
    // leaves, with nothing else in the 180 frames.
    const auto after = runFor(*bubble, 3.0f);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].event, "levelRunning");
    EXPECT_EQ(after[1].event, "removed");
}

TEST_F(BubblePopup, SilentWhenSoundIsOff) {
    GameData.soundOn = false;
    auto bubble = open(CCBubblePopup::kCompleted);
    bubble->pop(nullptr);
    EXPECT_EQ(popSounds(), 0);
}

TEST_F(BubblePopup, FailureBubbleIgnoresTapsOnItself) {
    auto bubble = open(CCBubblePopup::kFailed);
    ASSERT_NE(bubble, nullptr);
    driver().stepSeconds(1.0f);
    const uint8_t opacity = bubble->getOpacity();
    // Aims 0.12 * 504 = 60.48 above the board's centre. Comparing the opacity as well as the
    // popped flag would reveal a burst that had begun to fade the bubble.
    driver().tap(kBoardCentre + Vec2(0, 0.12f * kBoardSide));
    driver().stepSeconds(5.0f);
    EXPECT_FALSE(bubble->isPopped());
    EXPECT_EQ(bubble->getOpacity(), opacity);
    EXPECT_EQ(bubble->getParent(), driver().scene());  // over the level's display, not in the board
}

// The bubble starts at a tenth of its final scale. After two seconds the check allows a tenth
// either way, since the failure bubble keeps actions running and need not rest exactly at the
// final scale.
TEST_F(BubblePopup, GrowsToTheBoardsWidth) {
    auto bubble = open(CCBubblePopup::kFailed);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->getScaleToFill(), kBoardSide / bubble->getContentSize().width);
    EXPECT_FLOAT_EQ(bubble->getScale(), bubble->getScaleToFill() / 10);
    EXPECT_EQ(bubble->getOpacity(), 255);  // the failure bubble is drawn opaque
    EXPECT_EQ(bubble->getPosition(), kBoardCentre);  // on the scene, over the board's centre
    driver().stepSeconds(2.0f);
    EXPECT_NEAR(bubble->getScaleX(), bubble->getScaleToFill(), 0.1f * bubble->getScaleToFill());
}

struct TimingCase {
    const char* name;
    int kind;
    std::function<void()> prepare;
    // Each event with its seconds after the last content has gone.
    std::vector<std::pair<std::string, float>> afterContents;
};

void PrintTo(const TimingCase& test, std::ostream* out) {
    *out << test.name;
}

class BurstTiming : public BubblePopup, public ::testing::WithParamInterface<TimingCase> {};

// Times are measured from the moment the last content has gone, so a case holds whatever the
// number of children. With 6 children, for example, the contents take 0.1 * 5 = 0.5 s, and a
// removal at 1.45 is due 1.95 s after the burst starts. The children have to be counted before
// pop(), as the burst removes them.
TEST_P(BurstTiming, RunsTheStepsOfItsKindInOrder) {
    GameData.continues = 0;
    GetParam().prepare();
    auto bubble = open(GetParam().kind, 1);
    ASSERT_NE(bubble, nullptr);
    // Two frames are far too few for any of these bubbles to burst by itself, so pop() is what
    // starts the sequence. Clearing the list then drops the calls made while opening.
    driver().stepFrames(2);
    events.clear();
    // Everything but the halo goes, 0.1 s apart.
    const float contentsGone = 0.1f * static_cast<float>(bubble->getChildrenCount() - 1);
    bubble->pop(nullptr);
    ASSERT_THAT(events, ElementsAre("pop handler"));
    // The extra 2 seconds reach past the latest expected step at 1.45 s, so the size check also
    // catches a step that comes too often.
    const auto stamped = runFor(*bubble, contentsGone + 2.0f);
    ASSERT_EQ(stamped.size(), GetParam().afterContents.size());
    for (size_t step = 0; step < stamped.size(); ++step) {
        EXPECT_EQ(stamped[step].event, GetParam().afterContents[step].first);
        // Two and a half frames are about 0.042 s. This absorbs the rounding of the chained delays
        // to whole frames.
        EXPECT_NEAR(stamped[step].seconds, contentsGone + GetParam().afterContents[step].second,
                    2.5f * kFrame)
            << stamped[step].event;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BurstTiming,
    ::testing::Values(
        TimingCase{"Goals",
                   CCBubblePopup::kGoals,
                   [] { GameData.levelGoals[GoalIndex::kBlocked] = 3; },
                   {{"levelRunning", 1.45f}, {"removed", 1.45f}}},
        TimingCase{"Completed",
                   CCBubblePopup::kCompleted,
                   [] { GameData.currentLevel = 5; },
                   {{"OnLevelCompletedFinished", 0.55f}, {"removed", 1.45f}}},
        TimingCase{"Shuffling", CCBubblePopup::kShuffling, [] {}, {{"OnShuffle", 0.55f}, {"removed", 1.45f}}},
        // The failure bubble lies on the level's scene: it goes with it when the map replaces it.
        TimingCase{"Failed", CCBubblePopup::kFailed, [] {}, {{"map scene", 0.45f}, {"removed", 0.45f}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Each burst is caught between two checks: the shuffling bubble goes between 0.35 and 0.45 s, the
// goals bubble between 1.55 and 1.65 s. The failure bubble is still whole after more than 21 s and
// still has actions running.
TEST_F(BubblePopup, WobbleEndsInABurstExceptForFailure) {
    auto shuffling = open(CCBubblePopup::kShuffling);
    ASSERT_THAT(events, ElementsAre("DisableShuffleButton"));
    driver().stepSeconds(0.35f);
    EXPECT_FALSE(shuffling->isPopped());
    driver().stepSeconds(0.1f);
    EXPECT_TRUE(shuffling->isPopped());

    auto goals = open(CCBubblePopup::kGoals);
    auto failed = open(CCBubblePopup::kFailed);
    driver().stepSeconds(1.55f);
    EXPECT_FALSE(goals->isPopped());
    driver().stepSeconds(0.1f);
    EXPECT_TRUE(goals->isPopped());
    driver().stepSeconds(20.0f);
    EXPECT_FALSE(failed->isPopped());
    EXPECT_GT(failed->getNumberOfRunningActions(), 0u);
}

// No frame passes after pop(), so the token is taken and saved at the start of the burst, not when
// the map appears. The default of -1 tells a missing saved value from a real count.
TEST_F(BubblePopup, FailureBurstChargesATokenAtOnce) {
    GameData.tokens = 3;
    auto bubble = open(CCBubblePopup::kFailed);
    bubble->pop(nullptr);
    EXPECT_EQ(GameData.tokens, 2);
    EXPECT_EQ(GameData.database->GetVarAsInt("tokens", -1), 2);
}

// The continue handler runs before the pop handler. The token stays at 3 and no scene is requested
// during the 3 seconds, although the same kind of bubble charges a token and goes to the map when
// it bursts without a continue.
TEST_F(BubblePopup, ContinueCallsTheHandlerAndStaysInTheLevel) {
    GameData.tokens = 3;
    GameData.continues = 2;
    auto bubble = open(CCBubblePopup::kFailed);
    driver().stepSeconds(1.0f);
    events.clear();
    tapButton(*bubble, CCBubblePopup::kButtonMenuTag, 1);
    EXPECT_TRUE(bubble->isContinued());
    EXPECT_THAT(events, ElementsAre("continue handler", "pop handler"));
    driver().stepSeconds(3.0f);
    EXPECT_EQ(bubble->getParent(), nullptr);
    EXPECT_EQ(GameData.tokens, 3);
    EXPECT_THAT(events, ElementsAre("continue handler", "pop handler"));
}

TEST_F(BubblePopup, CloseStopsTheMusicAndGoesToTheMap) {
    GameData.tokens = 3;
    Audio::get().playBackgroundMusic("Audio/One Sly Move.mp3", true);
    auto bubble = open(CCBubblePopup::kFailed);
    driver().stepSeconds(1.0f);
    events.clear();
    tapButton(*bubble, CCBubblePopup::kCloseMenuTag, 0);
    EXPECT_TRUE(bubble->isPopped());
    // The close menu is hidden at once but stays a child, so it can still be found by its tag
    // here.
    EXPECT_FALSE(bubble->getChildByTag(CCBubblePopup::kCloseMenuTag)->isVisible());
    driver().stepSeconds(2.0f);
    EXPECT_THAT(events, ElementsAre("pop handler", "map scene"));
    EXPECT_TRUE(audio().musicPath().empty());
    EXPECT_EQ(GameData.tokens, 2);
}

// Retry stays on screen for a moment while the bubble bursts; it must not charge the failure again.
TEST_F(BubblePopup, RetryDuringTheBurstChargesNoSecondToken) {
    GameData.tokens = 3;
    auto bubble = open(CCBubblePopup::kFailed);
    driver().stepSeconds(1.0f);
    events.clear();
    tapButton(*bubble, CCBubblePopup::kCloseMenuTag, 0);
    driver().stepFrames(1);
    tapButton(*bubble, CCBubblePopup::kButtonMenuTag, 0);
    driver().stepSeconds(2.0f);
    EXPECT_EQ(GameData.tokens, 2);
    // If the second tap had acted, "level scene" would be in the list or the token count would be
    // below 2.
    EXPECT_THAT(events, ElementsAre("pop handler", "map scene"));
}

// Tokens is the count before the failure is charged. With 3, two remain and the level starts
// again; with 1, none remains, so the map appears with the out-of-tokens prompt set.
struct RetryCase {
    int tokens;
    std::string scene;
    bool outOfTokensPrompt;
};

void PrintTo(const RetryCase& test, std::ostream* out) {
    *out << test.tokens << " tokens";
}

class Retry : public BubblePopup, public ::testing::WithParamInterface<RetryCase> {};

// The list holds the scene alone, without "pop handler": Retry changes the scene within two frames
// and does not go through the burst.
TEST_P(Retry, CostsTheFailureTokenThenRetriesOrShowsTheMap) {
    GameData.tokens = GetParam().tokens;
    auto bubble = open(CCBubblePopup::kFailed);
    driver().stepSeconds(1.0f);
    events.clear();
    tapButton(*bubble, CCBubblePopup::kButtonMenuTag, 0);
    driver().stepFrames(2);
    EXPECT_THAT(events, ElementsAre(GetParam().scene));
    EXPECT_EQ(GameData.tokens, GetParam().tokens - 1);
    EXPECT_EQ(GameData.outOfTokensPrompt, GetParam().outOfTokensPrompt);
}

INSTANTIATE_TEST_SUITE_P(Tokens, Retry,
                         ::testing::Values(RetryCase{3, "level scene", false},
                                           RetryCase{1, "map scene", true}));

// The seed fixes the draw that picks the reward. Draw 9 gives an undo, 10 and 15 a shuffle and 18
// a continue. Key is the saved name of the counter that the member pointer selects.
struct RewardCase {
    uint32_t seed;
    const char* reward;
    const char* key;
    int CGameData::*count;
};

void PrintTo(const RewardCase& test, std::ostream* out) {
    *out << "seed " << test.seed;
}

class SeventhFailure : public BubblePopup, public ::testing::WithParamInterface<RewardCase> {};

// All three counters start at 4, and just the rewarded one may become 5. The lookup default is 4
// too, so a counter that was never saved reads as unchanged. Since a single token is left, one is
// returned, making 2. All of this happens while the bubble opens, before any burst.
TEST_P(SeventhFailure, GivesOneSavedRewardAndStartsCountingAgain) {
    GameData.failedInARow = 7;
    GameData.tokens = 1;
    GameData.undos = GameData.shuffles = GameData.continues = 4;
    GameData.randomSource.seed(GetParam().seed);
    auto bubble = open(CCBubblePopup::kFailed);
    ASSERT_NE(bubble, nullptr);
    for (auto [key, count] :
         {std::pair{"undos", &CGameData::undos}, std::pair{"shuffles", &CGameData::shuffles},
          std::pair{"continues", &CGameData::continues}}) {
        const int expected = count == GetParam().count ? 5 : 4;
        EXPECT_EQ(GameData.*count, expected) << key;
        EXPECT_EQ(GameData.database->GetVarAsInt(key, 4), expected) << key;
    }
    EXPECT_EQ(GameData.failedInARow, 0);
    EXPECT_EQ(GameData.database->GetVarAsInt("failedinarow", -1), 0);
    EXPECT_EQ(GameData.tokens, 2);
    EXPECT_EQ(GameData.database->GetVarAsInt("tokens", -1), 2);
    const auto texts = textsOf(*bubble);
    for (const char* text : {"Maybe", "this", "will help", "1", GetParam().reward}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
}

// Seeds whose first draw modulo 20 is 9, 10, 15 and 18.
INSTANTIATE_TEST_SUITE_P(Draws, SeventhFailure,
                         ::testing::Values(RewardCase{22, "Undo", "undos", &CGameData::undos},
                                           RewardCase{4, "Shuffle", "shuffles", &CGameData::shuffles},
                                           RewardCase{7, "Shuffle", "shuffles", &CGameData::shuffles},
                                           RewardCase{13, "Continue", "continues", &CGameData::continues}));

// The counterpart of the case with one token: with 3 left, none is added. The count is read
// straight after opening, before a burst could charge the failure.
TEST_F(BubblePopup, SeventhFailureReturnsNoTokenWhenSeveralAreLeft) {
    GameData.failedInARow = 7;
    GameData.tokens = 3;
    open(CCBubblePopup::kFailed);
    EXPECT_EQ(GameData.tokens, 3);
}

// A null savedKey means that the case expects no power-up to open and skips the look at the
// database.
struct UnlockCase {
    int level;
    bool shuffleUnlocked;
    bool undoUnlocked;
    std::string event;
    const char* savedKey;
};

void PrintTo(const UnlockCase& test, std::ostream* out) {
    *out << "level " << test.level;
}

class EndLevel : public BubblePopup, public ::testing::WithParamInterface<UnlockCase> {};

// Level 10 opens the shuffle and level 20 the undo, but just while that power-up is still locked;
// otherwise the level finishes. Calling endLevel() directly leaves out the burst, so the expected
// event is the only one in the list.
TEST_P(EndLevel, OpensAPowerUpOnItsLevelOrFinishes) {
    GameData.currentLevel = GetParam().level;
    GameData.shuffleUnlocked = GetParam().shuffleUnlocked;
    GameData.undoUnlocked = GetParam().undoUnlocked;
    auto bubble = open(CCBubblePopup::kCompleted);
    bubble->endLevel(nullptr);
    EXPECT_THAT(events, ElementsAre(GetParam().event));
    if (GetParam().savedKey) {
        EXPECT_EQ(GameData.database->GetVar(GetParam().savedKey, ""), "true");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EndLevel,
    ::testing::Values(UnlockCase{10, false, false, "OnPowerUpUnlocked", "shuffle_unlocked"},
                      UnlockCase{10, true, false, "OnLevelCompletedFinished", nullptr},
                      UnlockCase{20, true, false, "OnPowerUpUnlocked", "undo_unlocked"},
                      UnlockCase{20, true, true, "OnLevelCompletedFinished", nullptr},
                      UnlockCase{11, false, false, "OnLevelCompletedFinished", nullptr}));

// The layer hangs directly on the scene, with no level scene above it. A shuffling bubble bursts
// by itself, so three seconds are enough to show that it still leaves its parent and logs the
// skipped step.
TEST_F(BubblePopup, WithoutALevelSceneTheStepsAreSkipped) {
    auto stray = LayerColor::create({0, 0, 0, 255}, kBoardSide, kBoardSide);
    driver().scene()->addChild(stray);
    auto bubble = CCBubblePopup::create(CCBubblePopup::kShuffling, 0.8f, stray.get(), 1);
    ASSERT_NE(bubble, nullptr);
    driver().stepSeconds(3.0f);
    EXPECT_EQ(bubble->getParent(), nullptr);
    EXPECT_TRUE(log().contains("CCBubblePopup: the board layer is not in a level scene; step skipped"));
}

}  // namespace
