/*
 * Feeds level XML to LevelFileReader and checks what ends up in the grid, in the global GameData
 * and in the count of goal kinds. Most tests go through load(), which hands the reader a text in
 * place of a file, so each can spell out just the elements it is about. Elements take effect in
 * document order, on top of what the grid already holds. A bad element is logged and skipped while
 * the rest of the level still loads, whereas a file that cannot be read or parsed makes the load
 * fail and changes nothing.
 */
#include "board/LevelFileReader.h"

#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "LogCapture.h"

namespace {

class LevelFileReaderTest : public BoardTest {
protected:
    /// Reads a level whose file holds the given text.
    bool load(const std::string& xml) {
        // The callback ignores the path it is given, so "Levels/7.xml" matters only as the name
        // that appears in the log messages. The text is captured by value and stays valid for as
        // long as the reader holds the callback.
        const LevelFileReader reader([xml](const std::string&) { return std::optional<std::string>(xml); });
        return reader.load("Levels/7.xml", grid, goalKinds);
    }

    // Codes of row y from left to right, always nine characters, with holes as blanks and unfilled
    // cells as 'N'.
    std::string row(int y) const {
        std::string text;
        for (int x = 1; x <= 9; ++x) {
            text += grid.cellToCode({x, y});
        }
        return text;
    }

    // Passed to the reader by reference. Tests that load repeatedly set it back to 0 themselves,
    // so that each count belongs to one load.
    int goalKinds = 0;
};

TEST_F(LevelFileReaderTest, FixedFillPlacesRowsAsWritten) {
    LogCapture log;
    // The text of row 1 has ten characters, and the tenth, 'Q', is dropped because a row ends at
    // column 9. Row 5 does not occur in the file and therefore keeps code 'N' and type 0, while a
    // placed potion has type 1.
    ASSERT_TRUE(load(R"(<level colors="RYB" score="12000" fill="fixed">
        <r n="1">RRRYXE !BQ</r><r n="9"> YBYBYBYB</r><moves count="20"/><time seconds="90"/></level>)"));
    EXPECT_EQ(row(1), "RRRYXE !B");
    EXPECT_EQ(row(9), " YBYBYBYB");
    EXPECT_EQ(row(5), "NNNNNNNNN");
    EXPECT_EQ(grid.cellToType({1, 1}), 1);
    EXPECT_EQ(grid.cellToType({1, 5}), 0);
    EXPECT_EQ(grid.getPoisonsAdded(), 1);
    EXPECT_EQ(grid.getColors(), "RYB");
    EXPECT_EQ(GameData.targetScore, 12000);
    EXPECT_EQ(GameData.movesLeft, 20);
    EXPECT_EQ(GameData.secondsLeft, 90);
    EXPECT_EQ(GameData.timeLimit, 90);
    EXPECT_TRUE(log.contains("level high score: 12000"));
}

TEST_F(LevelFileReaderTest, RandomFillReplacesColourLettersOnly) {
    // Without a fill attribute the colour letters are placeholders to be drawn anew from the
    // level's colours. The 'X' in column 5 is not a colour letter, so it must stay where the file
    // puts it.
    ASSERT_TRUE(load(R"(<level colors="RYB" score="1"><r n="1">RRRRXRRRR</r><r n="2"/></level>)"));
    const std::string bottom = row(1);
    EXPECT_EQ(bottom[4], 'X');
    EXPECT_EQ(bottom.find_first_not_of("RYBX"), std::string::npos) << bottom;
    EXPECT_EQ(row(2), "         ");  // a row without text is all holes
}

TEST_F(LevelFileReaderTest, ARowResetsTypesPlacedBeforeIt) {
    // Order in the file matters: the bomb is written before its row and falls back to type 1,
    // while the zap and the super come after the row and keep types 3 and 4.
    ASSERT_TRUE(load(R"(<level colors="RYB" score="1" fill="fixed">
        <bomb x="1" y="1"/><r n="1">RYBRYBRYB</r><zap x="2" y="1"/><super x="3" y="1"/></level>)"));
    EXPECT_EQ(grid.cellToType({1, 1}), 1);
    EXPECT_EQ(grid.cellToType({2, 1}), 3);
    EXPECT_EQ(grid.cellToType({3, 1}), 4);
}

TEST_F(LevelFileReaderTest, GoalsAndGoalKinds) {
    struct Case {
        const char* children;
        int goalIndex;
        int goal;
        int kinds;
    };
    // A super element counts as a goal kind even with count 0, but a poison element with 0 does
    // not. Frozen and blocked goals grow by one per element, whatever the level: two frozen
    // elements on the same cell make a goal of 2 but one kind, and a level 2 block adds 1.
    // Radioactive cells, a nested level and unknown elements add no kind.
    const Case cases[] = {
        {R"(<super count="0"/>)", 9, 0, 1},
        {R"(<super count="4"/>)", 9, 4, 1},
        {R"(<poison count="0"/>)", 0, 0, 0},
        {R"(<poison count="3"/>)", 0, 3, 1},
        {R"(<red count="30"/><violet count="5"/>)", 1, 30, 2},
        {R"(<frozen x="2" y="2"/><frozen x="2" y="2"/>)", 7, 2, 1},
        {R"(<blocked x="3" y="3" level="2"/><frozen x="1" y="1"/>)", 8, 1, 2},
        {R"(<radioactive x="3" y="3"/><level score="5"/><unknown/>)", 7, 0, 0},
    };
    for (const Case& c : cases) {
        GameData.resetLevelRun();
        goalKinds = 0;
        ASSERT_TRUE(load(std::string(R"(<level colors="" score="1">)") + c.children + "</level>"));
        EXPECT_EQ(GameData.levelGoals[c.goalIndex], c.goal) << c.children;
        EXPECT_EQ(goalKinds, c.kinds) << c.children;
    }
    EXPECT_EQ(grid.getColors(), "RYBGOV");  // an empty colour string keeps the default
    // Left over from the sixth case: later loads have not cleared it, since the reader writes onto
    // the grid as it finds it.
    EXPECT_TRUE(grid.cellIsFrozen({2, 2}));
    EXPECT_EQ(grid.cellGetBlocked({3, 3}), 2);
    EXPECT_TRUE(grid.cellIsRadioactive({3, 3}));
}

TEST_F(LevelFileReaderTest, AnEmptyElementAfterTheRowsOnlyAffectsRefills) {
    // With a probability of 100 any cell drawn after the empty element would come out as 'E'. The
    // row stands before it and so must show none.
    ASSERT_TRUE(
        load(R"(<level colors="RYB" score="1"><r n="1">RRRRRRRRR</r><empty probability="100"/></level>)"));
    EXPECT_EQ(row(1).find('E'), std::string::npos);
    EXPECT_EQ(grid.getEmptyProbability(), 100);
}

TEST_F(LevelFileReaderTest, MalformedElementsAreLoggedAndSkipped) {
    struct Case {
        const char* children;
        const char* logged;
    };
    // Cells (10, 1) and (0, 0) exist in the array as part of the border ring, so the reader has to
    // test for 1-9 itself and cannot lean on the array's own bounds check.
    const Case cases[] = {
        {R"(<frozen x="2"/>)", "Levels/7.xml: <frozen> missing attribute \"y\", skipped"},
        {R"(<frozen x="10" y="1"/>)", "Levels/7.xml: <frozen> cell (10, 1) is outside 1-9, skipped"},
        {R"(<bomb x="0" y="0"/>)", "Levels/7.xml: <bomb> cell (0, 0) is outside 1-9, skipped"},
        {R"(<moves count="many"/>)",
         "Levels/7.xml: <moves> attribute \"count\" is not a number: \"many\", skipped"},
        {R"(<r n="12">RRRRRRRRR</r>)", "Levels/7.xml: <r> row 12 is outside 1-9, skipped"},
        {R"(<r>RRRRRRRRR</r>)", "Levels/7.xml: <r> missing attribute \"n\", skipped"},
        {R"(<blocked x="1" y="1" level="0"/>)", "Levels/7.xml: <blocked> level 0 is outside 1-3, skipped"},
        {R"(<blocked x="1" y="1" level="2147483647"/>)",
         "Levels/7.xml: <blocked> level 2147483647 is outside 1-3, skipped"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        GameData.resetLevelRun();
        CGrid fresh;
        // Wipes what earlier cases left behind, so that the comparison with the fresh grid below
        // shows exactly what this load changed.
        grid.copyBoardFrom(fresh);
        ASSERT_TRUE(load(std::string(R"(<level colors="RYB" score="1">)") + c.children + "</level>"));
        EXPECT_TRUE(log.contains(c.logged)) << c.children;
        EXPECT_FALSE(log.contains("Array index out of bounds!!!!!!!!"));
        EXPECT_TRUE(grid.getCells() == fresh.getCells()) << c.children;
        // -1 means no move limit, so a rejected moves element leaves the level unlimited and does
        // not set the count to 0.
        EXPECT_EQ(GameData.movesLeft, -1);
        EXPECT_EQ(GameData.levelGoals[7] + GameData.levelGoals[8], 0);
    }
}

TEST_F(LevelFileReaderTest, NegativeOrAbsurdCountsAreLoggedAndSkipped) {
    struct Case {
        const char* element;
        const char* logged;
    };
    // Several values sit one step outside their range, such as 0 and 100 for 1-99. The violet
    // count does not fit an int: it is clamped to 2147483647 first and then refused by the range
    // check, which is why the message shows that number and not the one in the file.
    const Case cases[] = {
        {R"(<moves count="-2147483648"/>)", "<moves> count -2147483648 is outside 1-99, skipped"},
        {R"(<moves count="0"/>)", "<moves> count 0 is outside 1-99, skipped"},
        {R"(<moves count="100"/>)", "<moves> count 100 is outside 1-99, skipped"},
        {R"(<time seconds="-30"/>)", "<time> seconds -30 is outside 1-600, skipped"},
        {R"(<red count="-1"/>)", "<red> count -1 is outside 0-200, skipped"},
        {R"(<violet count="99999999999"/>)", "<violet> count 2147483647 is outside 0-200, skipped"},
        {R"(<poison count="51"/>)", "<poison> count 51 is outside 0-50, skipped"},
        {R"(<super count="-3"/>)", "<super> count -3 is outside 0-20, skipped"},
        {R"(<empty probability="101"/>)", "<empty> probability 101 is outside 0-100, skipped"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        GameData.resetLevelRun();
        goalKinds = 0;
        ASSERT_TRUE(load(std::string(R"(<level colors="RYB" score="1">)") + c.element + "</level>"));
        EXPECT_TRUE(log.contains(std::string("Levels/7.xml: ") + c.logged)) << c.element;
        EXPECT_EQ(GameData.movesLeft, -1) << c.element;
        EXPECT_EQ(GameData.secondsLeft, -1) << c.element;
        EXPECT_EQ(goalKinds, 0) << c.element;
        EXPECT_EQ(grid.getEmptyProbability(), 0) << c.element;
        for (int goal = 0; goal <= 9; ++goal) {
            EXPECT_EQ(GameData.levelGoals[goal], 0) << c.element;
        }
    }
    LogCapture log;
    GameData.resetLevelRun();
    // The score is an attribute of the root, so this case cannot be built from a child element
    // like those above. A root without children still loads.
    ASSERT_TRUE(load(R"(<level colors="RYB" score="-5"/>)"));
    EXPECT_TRUE(log.contains("Levels/7.xml: <level> score -5 is outside 0-10000000, skipped"));
    EXPECT_EQ(GameData.targetScore, 0);
}

TEST_F(LevelFileReaderTest, AShortRowIsPaddedWithHoles) {
    LogCapture log;
    // Three letters plus six blanks fill the nine columns, so no cell of the row is left at 'N'.
    ASSERT_TRUE(load(R"(<level colors="RYB" score="1" fill="fixed"><r n="4">RYB</r></level>)"));
    EXPECT_EQ(row(4), "RYB      ");
    EXPECT_TRUE(log.contains(
        "Levels/7.xml: <r> row text \"RYB\" is shorter than nine characters, padded with holes"));
}

TEST_F(LevelFileReaderTest, MissingRootAttributesKeepDefaults) {
    LogCapture log;
    // Each missing attribute is reported separately, and the children are read all the same.
    ASSERT_TRUE(load(R"(<level><moves count="5"/></level>)"));
    EXPECT_EQ(grid.getColors(), "RYBGOV");
    EXPECT_EQ(GameData.targetScore, 0);
    EXPECT_EQ(GameData.movesLeft, 5);
    EXPECT_TRUE(log.containsPrefix("Levels/7.xml: <level> missing attribute \"colors\""));
    EXPECT_TRUE(log.contains("Levels/7.xml: <level> missing attribute \"score\", skipped"));
}

TEST_F(LevelFileReaderTest, ARootWithAnotherNameLosesOnlyItsAttributes) {
    // The children are read whatever the root is called, but colors, score and fill are honoured
    // only on a level element, so the red letters are redrawn from the default six colours.
    ASSERT_TRUE(load(
        R"(<board colors="RYB" score="500" fill="fixed"><r n="1">RRRRRRRRR</r><moves count="9"/></board>)"));
    EXPECT_EQ(grid.getColors(), "RYBGOV");
    EXPECT_EQ(GameData.targetScore, 0);
    EXPECT_EQ(GameData.movesLeft, 9);
    EXPECT_NE(row(1), "RRRRRRRRR");  // the fill counts as random
}

TEST_F(LevelFileReaderTest, AnUnreadableOrBrokenFileChangesNothing) {
    LogCapture log;
    // Differs from the default 0, so a failed load that reset the grid would show.
    grid.setEmptyProbability(30);
    const LevelFileReader missing([](const std::string&) { return std::optional<std::string>(); });
    EXPECT_FALSE(missing.load("Levels/404.xml", grid, goalKinds));
    // The text breaks off inside the row. Parsing fails before the colours and the score are
    // applied, although both come earlier in the text.
    EXPECT_FALSE(load(R"(<level colors="RYB" score="5"><r n="1">RRR)"));
    EXPECT_EQ(grid.getEmptyProbability(), 30);
    EXPECT_EQ(grid.getColors(), "RYBGOV");
    EXPECT_EQ(row(1), "NNNNNNNNN");
    EXPECT_EQ(GameData.targetScore, 0);
    EXPECT_TRUE(log.contains("Unable to read level file Levels/404.xml"));
    EXPECT_TRUE(log.containsPrefix("Unable to parse level file Levels/7.xml"));
}

TEST_F(LevelFileReaderTest, ReadsFromDiskByDefault) {
    const LevelFileReader reader;
    // The directory macro has to be a string literal, because it is joined to the file name at
    // compile time.
    EXPECT_TRUE(reader.load(VIALORA_FIXTURES_DIR "/basic.xml", grid, goalKinds));
    EXPECT_GT(GameData.movesLeft, 0);
}

}  // namespace
