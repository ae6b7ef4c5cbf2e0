// The level screen as it opens: its nodes, the goals shown, the board with its holes, the
// drop-in, the music, the layout when the window turns, and a level file that cannot be read.
#include "level/LevelScene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "board/GameVocabulary.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/LevelSceneTags.h"
#include "level/MatchPoints.h"
#include "state/CGameData.h"

namespace {

// A level file: nine rows from the top, then the limit and goal elements.
std::string levelFile(const std::string& rows, const std::string& rules) {
    // The rows come before the rules inside one root element, so a caller passes its limit and
    // goal elements as a single string of XML.
    return "<level colors=\"RYBGO\" score=\"9000\">" + rows + rules + "</level>";
}

// Gives 81 cells of one code and no hole, for tests that care about goals or overlays and not
// about which potion lies where.
std::string fullBoard() {
    std::string rows;
    for (int n = 9; n >= 1; --n) {
        rows += "<r n=\"" + std::to_string(n) + "\">RRRRRRRRR</r>";
    }
    return rows;
}

// Finds the level by its type among the running scene's children and its panels by tag. Opening
// another level replaces the running scene, so a node pointer taken before that must not be used
// after it.
class LevelOpens : public SceneFixture {
protected:
    // The number goes in through GameData because LevelScene::scene() takes no argument, so it
    // must be set first. The result of level_() is dereferenced unchecked: use this for levels
    // that load, and run the scene directly where a refusal is expected.
    LevelScene& open(int level) {
        GameData.currentLevel = level;
        driver().runScene(LevelScene::scene());
        driver().stepFrames(1);
        return *level_();
    }

    // Null means that the running scene holds no level, which is how the refusal tests tell that a
    // level was turned away.
    LevelScene* level_() {
        Scene* scene = driver().scene();
        for (const auto& child : scene->getChildren()) {
            if (auto* level = dynamic_cast<LevelScene*>(child.get())) {
                return level;
            }
        }
        return nullptr;
    }

    // Looks the tag up on the scene itself; panels are its children, while the parts within a
    // panel are reached by a path of tags through findByTags.
    Node* shown(int tag) { return driver().scene()->getChildByTag(tag); }

    // A missing node and a node that is no Label both give "(none)", since dynamic_cast turns null
    // into null; a comparison then fails with readable text instead of a crash.
    std::string labelText(std::initializer_list<int> tags) {
        auto* label = dynamic_cast<Label*>(driver().findByTags(tags));
        return label ? label->getString() : "(none)";
    }
};

TEST_F(LevelOpens, PutsEveryPanelAndTheBoardAtTheirTagsAndDrawingOrders) {
    LevelScene& level = open(1);
    // The pause menu stands one above the panels, so it draws over them wherever they overlap.
    const std::map<int, int> zByTag = {{LevelTag::kScorePanel, 61},   {LevelTag::kMovesPanel, 61},
                                       {GoalIndex::panelTag(0), 61},  {GoalIndex::panelTag(9), 61},
                                       {LevelTag::kUndoPanel, 61},    {LevelTag::kShufflePanel, 61},
                                       {LevelTag::kPauseMenu, 62}};
    for (const auto& [tag, z] : zByTag) {
        // Must stop the test here, as the next line dereferences the node.
        ASSERT_NE(shown(tag), nullptr) << tag;
        EXPECT_EQ(shown(tag)->getLocalZOrder(), z) << tag;
    }
    EXPECT_EQ(level.getBoardLayer()->getTag(), LevelTag::kBoardLayer);
    EXPECT_NE(driver().findByTags({LevelTag::kPauseMenu, LevelTag::kPauseItem}), nullptr);
    EXPECT_NE(driver().findByTags({LevelTag::kUndoPanel, LevelTag::kUndoButton}), nullptr);
    EXPECT_NE(driver().findByTags({LevelTag::kShufflePanel, LevelTag::kShuffleButton}), nullptr);
    EXPECT_EQ(labelText({LevelTag::kScorePanel, LevelTag::kScoreValue}), "0");
    EXPECT_EQ(labelText({LevelTag::kUndoPanel, LevelTag::kUndoCaption}), "Undo");
    EXPECT_EQ(labelText({LevelTag::kShufflePanel, LevelTag::kShuffleCaption}), "Shuffle");

    // A potion draws above the rows above it; its tag is its cell's.
    const CCCell cell(3, 4);
    // Cell (3, 4) has tag 9 * 2 + 4 = 22 and z-order 10 - 4 = 6. Tags run up each column in turn,
    // and row 9 at the top draws first with z-order 1.
    CCPotion* potion = level.getPotionByTag(level.getGrid().cellToTag(cell));
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->getLocalZOrder(), 10 - cell.y);
    EXPECT_EQ(level.getGrid().cellToTag(cell), 9 * (cell.x - 1) + cell.y);

    // Locked power-ups show padlocks and hide their counts.
    EXPECT_NE(driver().findByTags({LevelTag::kUndoPanel, LevelTag::kUndoButton})->getChildren().front()->getChildByTag(
                  LevelTag::kUndoPadlock),
              nullptr);
    // The count node has to exist even while locked; it is hidden, not left out.
    EXPECT_FALSE(driver().findByTags({LevelTag::kUndoPanel, LevelTag::kUndoCount})->isVisible());
    EXPECT_NE(level.getPausePanel()->getChildByTag(LevelTag::kPauseBackdrop), nullptr);
}

// The goal elements to put in the level file, and the goal indices expected in the slots, in slot
// order.
struct GoalCase {
    std::string rules;
    std::vector<int> shownIndices;
};

class GoalsShown : public LevelOpens, public ::testing::WithParamInterface<GoalCase> {};

// Slots fill in goal-index order; one goal sits in the centre, two at the left and right.
TEST_P(GoalsShown, TakeTheirPlacesInIndexOrder) {
    // The file has to be in place before the level is opened, because running the scene reads it.
    addGameFile("Levels/7.xml", levelFile(fullBoard(), "<moves count=\"20\"/>" + GetParam().rules));
    LevelScene& level = open(7);
    const std::vector<int>& indices = GetParam().shownIndices;
    const float W = 540;
    // The width is cut to a whole number before the places are derived from it: 100.7 counts as
    // 100, giving a centre place of 540 / 2 - 50 = 220.
    const float w = static_cast<float>(static_cast<int>(shown(GoalIndex::panelTag(indices[0]))->getBoundingBox().size.width));
    std::vector<float> places;
    if (indices.size() == 1) {
        places = {W / 2 - w / 2};
    } else if (indices.size() == 2) {
        // Two goals leave the centre empty: with w = 100 they stand at 120 and 320, the same outer
        // places that three goals use.
        places = {W / 2 - w / 2 - w, W / 2 - w / 2 + w};
    } else {
        places = {W / 2 - w / 2 - w, W / 2 - w / 2, W / 2 - w / 2 + w};
    }
    // Checks all three slots, so that an unused one is seen to hold -1 and not a goal.
    for (size_t slot = 0; slot < 3; ++slot) {
        const int expected = slot < indices.size() ? GoalIndex::panelTag(indices[slot]) : -1;
        EXPECT_EQ(level.getGoalSlotTag(static_cast<int>(slot)), expected) << slot;
    }
    for (size_t slot = 0; slot < indices.size(); ++slot) {
        Node* panel = shown(GoalIndex::panelTag(indices[slot]));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FLOAT_EQ(panel->getPositionX(), places[slot]) << slot;
    }
    // Counts over the whole range of indices, which catches a panel left visible without a slot,
    // such as that of a fourth goal.
    int visibleGoals = 0;
    for (int index = 0; index < GoalIndex::kCount; ++index) {
        visibleGoals += shown(GoalIndex::panelTag(index))->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visibleGoals, static_cast<int>(indices.size()));
}

// The elements are written out of index order on purpose to the result: the slots follow the
// index, not the file. With four goals there are still three slots, so the goal with index 5 is
// the one dropped.
INSTANTIATE_TEST_SUITE_P(
    Levels, GoalsShown,
    ::testing::Values(GoalCase{"<green count=\"9\"/>", {4}}, GoalCase{"<red count=\"9\"/><blue count=\"9\"/>", {1, 3}},
                      GoalCase{"<orange count=\"9\"/><yellow count=\"9\"/><red count=\"9\"/>", {1, 2, 5}},
                      GoalCase{"<orange count=\"9\"/><yellow count=\"9\"/><red count=\"9\"/><blue count=\"9\"/>",
                               {1, 2, 3}}));

TEST_F(LevelOpens, CountsTimeOnATimedLevelAndMovesOtherwise) {
    open(50);  // 44 seconds
    // The caption has no tag of its own, so it is found as the first untagged Label in the panel.
    // The running scene is looked up on each call, which lets the same lambda serve after the
    // second open.
    auto caption = [this] {
        for (const auto& child : shown(LevelTag::kMovesPanel)->getChildren()) {
            auto* label = dynamic_cast<Label*>(child.get());
            if (label && child->getTag() == Node::kNoTag) {
                return label->getString();
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(caption(), "Time");
    EXPECT_EQ(labelText({LevelTag::kMovesPanel, LevelTag::kMovesValue}), "44");
    open(1);
    EXPECT_EQ(caption(), "Moves");
}

TEST_F(LevelOpens, PlaysTheTrackOfTheLevelsDecade) {
    // Decades run 1 to 10, 11 to 20 and so on, so 10 and 11 lie on either side of a change, as do
    // 1000 and 1001. The high numbers show the tracks coming round again.
    const std::map<int, std::string> tracks = {{10, "Audio/Sneaky Adventure.mp3"},
                                               {11, "Audio/Hidden Agenda.mp3"},
                                               {21, "Audio/One Sly Move.mp3"},
                                               {1000, "Audio/Sneaky Adventure.mp3"},
                                               {1001, "Audio/Hidden Agenda.mp3"}};
    for (const auto& [number, track] : tracks) {
        open(number);
        EXPECT_EQ(audio().musicPath(), track) << number;
        EXPECT_TRUE(audio().musicLooping());
    }
    // Next from level 10 changes the track, though one is already playing.
    open(10);
    // The loop above ended on 1001, which shares its track with 11; opening 10 in between is what
    // makes this a real change of track.
    open(11);
    EXPECT_EQ(audio().musicPath(), "Audio/Hidden Agenda.mp3");
}

TEST_F(LevelOpens, LeavesHolesWithoutSquareOrPotionButKeepsTheirTags) {
    LevelScene& level = open(50);
    const CGrid& grid = level.getGrid();
    int boardCells = 0;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const bool hole = grid.cellToCode({x, y}) == CellCode::kHole;
            boardCells += hole ? 0 : 1;
            // The tag is worked out from the cell whether or not it is a hole, so a hole leaves a
            // gap in the numbering and the last cell (9, 9) is still 81.
            EXPECT_EQ(level.getPotionByTag(9 * (x - 1) + y) == nullptr, hole) << x << "," << y;
        }
    }
    int squares = 0;
    const Node* squaresLayer = level.getBoardLayer()->getChildByTag(LevelTag::kCellSquares);
    ASSERT_NE(squaresLayer, nullptr);
    for (const auto& child : squaresLayer->getChildren()) {
        const Size size = child->getContentSize();
        // A square is told from anything else in the layer by z-order 0, the exact tile size and
        // opacity 220; changing one of these in the scene brings the count to zero.
        squares += child->getLocalZOrder() == 0 && size.width == level.getTileSize() &&
                           size.height == level.getTileSize() && child->getOpacity() == 220
                       ? 1
                       : 0;
    }
    // Makes sure the level has at least one hole, without which the equality below would say
    // nothing about holes.
    EXPECT_LT(boardCells, 81);
    EXPECT_EQ(squares, boardCells);
}

// A potion both frozen and radioactive keeps a record of all three of its overlays, so a thaw
// leaves none behind.
TEST_F(LevelOpens, AFrozenRadioactivePotionLeavesNoOverlayBehindWhenItThaws) {
    addGameFile("Levels/7.xml", levelFile(fullBoard(), "<moves count=\"20\"/><red count=\"9\"/>"
                                                       "<frozen x=\"2\" y=\"3\"/><radioactive x=\"2\" y=\"3\"/>"));
    LevelScene& level = open(7);
    const CCCell cell(2, 3);
    // An overlay is a sprite in the board layer exactly at the cell's centre. The potion shares
    // that position and is left out by its type.
    const auto overlaysAtCell = [&] {
        const Vec2 centre = level.getGrid().cellToLocation(cell);
        int count = 0;
        for (const auto& child : level.getBoardLayer()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            count += sprite && !dynamic_cast<CCPotion*>(sprite) && sprite->getPosition() == centre ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(level.getGrid().cellIsFrozen(cell) && level.getGrid().cellIsRadioactive(cell));
    EXPECT_EQ(overlaysAtCell(), 3);  // tinted ice, second ice, radioactive glow
    // No frame is stepped before the next count, so the overlays must leave the layer within this
    // call and not through a later action.
    level.OnThawTile(cell);
    EXPECT_EQ(overlaysAtCell(), 0);
}

TEST_F(LevelOpens, DropsEveryPotionInWithinSevenTenthsOfASecond) {
    GameData.currentLevel = 50;
    // Runs the scene directly because open() steps a frame, and the falling count is wanted before
    // anything has moved.
    driver().runScene(LevelScene::scene());
    LevelScene& level = *level_();
    int potions = 0;
    for (int tag = 1; tag <= 81; ++tag) {
        // A hole's tag gives null and adds nothing, so the sum is the number of potions on the
        // board.
        potions += level.getPotionByTag(tag) ? 1 : 0;
    }
    EXPECT_EQ(level.getFallingCount(), potions);
    driver().stepSeconds(0.75f);
    EXPECT_EQ(level.getFallingCount(), 0);
    EXPECT_EQ(level.getPendingPops(), 0);
}

TEST_F(LevelOpens, LaysTheDisplayOutAgainWheneverTheWindowChanges) {
    open(1);
    Node* score = shown(LevelTag::kScorePanel);
    // Kept as a value, since the node itself moves when the window turns.
    const Vec2 portrait = score->getPosition();
    EXPECT_FLOAT_EQ(driver().scene()->getScaleX(), 1.0f);  // the window the board was made for
    Director::instance().setWinSize({540, 900});
    driver().stepFrames(1);
    // Positions are measured from the bottom left, so a panel 80 high touches the top of this
    // window at y = 820.
    EXPECT_FLOAT_EQ(score->getPositionY(), 900 - score->getBoundingBox().size.height);
    EXPECT_FLOAT_EQ(driver().scene()->getScaleX(), 1.0f);
    rotate();
    driver().stepFrames(1);
    EXPECT_NE(score->getPosition(), portrait);
    EXPECT_FLOAT_EQ(score->getPositionX(), 0);  // landscape: the panels stand down the left side
}

// The mosaic's two copies lie in the board layer at its z-order; the one shown breathes, the other
// holds still until a turn of the window shows it.
TEST_F(LevelOpens, PulsesTheMosaicCopyOfTheWindowsOrientationOnly) {
    LevelScene& level = open(1);
    // Collects the copies afresh on each call, by z-order among the board layer's children.
    const auto copies = [&] {
        std::vector<Node*> found;
        for (const auto& child : level.getBoardLayer()->getChildren()) {
            if (child->getLocalZOrder() == BackgroundMosaic::kZOrder) {
                found.push_back(child.get());
            }
        }
        return found;
    };
    const auto firstTileColour = [](const Node* copy) { return copy->getChildren().front()->getColor(); };
    ASSERT_EQ(copies().size(), 2u);
    // Two passes, with a turn of the window after each, give both copies a spell as the one shown.
    for (int turn = 0; turn < 2; ++turn) {
        Node* shown = copies()[0]->isVisible() ? copies()[0] : copies()[1];
        Node* hidden = shown == copies()[0] ? copies()[1] : copies()[0];
        ASSERT_FALSE(hidden->isVisible());
        const Color3B shownBefore = firstTileColour(shown), hiddenBefore = firstTileColour(hidden);
        driver().stepSeconds(2.0f);
        EXPECT_NE(firstTileColour(shown), shownBefore) << "turn " << turn;
        EXPECT_EQ(firstTileColour(hidden), hiddenBefore) << "turn " << turn;
        rotate();
        // The frame lets the scene answer the turn before the next pass reads which copy is
        // visible.
        driver().stepFrames(1);
    }
}

// The points of a match just under the window's top edge rise no further than the edge: the
// whole figure stays in sight all the way.
TEST_F(LevelOpens, MatchPointsNearTheWindowTopStayInsideIt) {
    open(1);
    Scene& scene = *driver().scene();
    // The window's top edge is converted into the scene's own coordinates, because the label is
    // the scene's child and its bounding box is given in that space.
    const float top = scene.convertToNodeSpace({0, Director::instance().getWinSize().height}).y;
    MatchPoints points;
    points.popped({5, 9}, {200, top - 2}, {255, 0, 0});
    points.show(scene, {0, 0}, 600, 1.1f, 60);
    int seen = 0;
    for (int step = 0; step < 4; ++step) {
        driver().stepSeconds(0.2f);
        // The label may be gone by a later step, so a missing one is passed over; the count of
        // sightings keeps the test from succeeding without a single check.
        if (Node* label = scene.getChildByTag(LevelTag::kMatchPoints)) {
            ++seen;
            EXPECT_LE(label->getBoundingBox().maxY(), top + 0.5f) << "after " << 0.2f * (step + 1) << " s";
        }
    }
    EXPECT_GT(seen, 0);
}

TEST_F(LevelOpens, LeavesALevelThatCannotBeReadWithoutCostOrRecord) {
    int mapsAskedFor = 0;
    // Registered before the scene runs, so that leaving the level reaches this counter.
    SceneTable::set(SceneId::Map, [&] {
        ++mapsAskedFor;
        return Scene::create();
    });
    // The text breaks off inside a row, with neither the row nor the level closed, so it is not
    // well-formed XML.
    addGameFile("Levels/8.xml", "<level colors=\"RYB\"><r n=\"9\">RR");
    const int tokens = GameData.tokens;
    GameData.currentLevel = 8;
    driver().runScene(LevelScene::scene());
    EXPECT_EQ(level_(), nullptr);
    driver().stepFrames(2);
    EXPECT_EQ(mapsAskedFor, 1);
    EXPECT_TRUE(log().containsPrefix("Level 8: the level file Levels/8.xml could not be loaded"));
    EXPECT_EQ(GameData.tokens, tokens);
    // The default of -1 tells a missing record from a stored count, so the database must really
    // hold the same number as memory.
    EXPECT_EQ(GameData.database->GetVarAsInt("tokens", -1), tokens);
    EXPECT_EQ(GameData.GetLevel(8).score, 0);
}

TEST_F(LevelOpens, RefusesALevelWithoutGoals) {
    SceneTable::set(SceneId::Map, [] { return Scene::create(); });
    // Well-formed and with a limit, but with no goal element: the missing goal is what the refusal
    // rests on.
    addGameFile("Levels/9.xml", levelFile(fullBoard(), "<moves count=\"20\"/>"));
    GameData.currentLevel = 9;
    driver().runScene(LevelScene::scene());
    EXPECT_EQ(level_(), nullptr);
}

// Every shipped level opens, drops in and settles without a word of complaint.
TEST_F(LevelOpens, OpensEveryShippedLevelCleanly) {
    std::vector<int> levels;
    for (int level = 1; level <= 110; ++level) {
        levels.push_back(level);
    }
    for (int level = 1000; level <= 1010; ++level) {
        levels.push_back(level);
    }
    for (const int number : levels) {
        // The log keeps growing from level to level, so this mark separates the lines of the level
        // about to open from those before it.
        const size_t linesBefore = log().lines().size();
        GameData.currentLevel = number;
        driver().runScene(LevelScene::scene());
        driver().stepSeconds(1.0f);
        // Ends the whole run at a level that did not open, as the next line dereferences it; the
        // softer checks below let the remaining levels go on.
        ASSERT_NE(level_(), nullptr) << number;
        EXPECT_EQ(level_()->getFallingCount(), 0) << number;
        const auto lines = log().lines();
        for (size_t i = linesBefore; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // rfind with position 0 is a prefix test, for a line whose ending varies; the shuffle
            // line must match in full.
            const bool expected = line.rfind("level high score", 0) == 0 || line == "Shuffling Tiles at start of level";
            EXPECT_TRUE(expected) << "level " << number << ": " << line;
        }
    }
}

}  // namespace
