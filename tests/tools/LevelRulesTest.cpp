/*
 * Checks the level file rules by editing one good level in memory and looking for the expected
 * complaint in what LevelRules::check returns. Text replacement makes each broken variant, and the
 * returned lines are joined so a single search covers them. A separate board covers the rules for
 * level 1, and the last tests cover level numbers taken from file names and folders expanded into
 * level files.
 */
#include "LevelRules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "LevelInputs.h"
#include "TempDir.h"

namespace {

/// A small level that keeps every rule; each case below breaks one.
constexpr const char* kGoodLevel = R"(<level colors="RYBG" score="9000">
  <level score="9000"/>
  <r n="9">RRRRRRRRR</r><r n="8">RRRRRRRRR</r><r n="7">RRRRRRRRR</r>
  <r n="6">RRRRRRRRR</r><r n="5">RRRRRRRRR</r><r n="4">RRRRRRRRR</r>
  <r n="3">RRRRRRRRR</r><r n="2">RRRRRRRRR</r><r n="1"> RRRRRRR </r>
  <frozen x="5" y="1"/>
  <moves count="20"/>
  <red count="20"/>
</level>)";

// Changes only the first match, so `from` must be specific: score="9000"> with its closing bracket
// finds the root element, while the child ends in "/>". When nothing matches, the test is marked
// failed and the text comes back unchanged; an ASSERT could not be used in a function that returns
// a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Ends each line with a newline, so no problems at all give the empty string that the tests
// compare with.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST(LevelRulesTest, AGoodLevelHasNoProblem) {
    EXPECT_EQ(joined(LevelRules::check("Levels/12.xml", kGoodLevel)), "");
}

TEST(LevelRulesTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each case edits the good level once, and `expected` is a part of the complaint, not its full
    // text. Some cases rest on details of that level: row 1 starts with a space, so (1, 1) is a
    // hole, for the frozen cell as for the poison that must reach the bottom of column 1. The last
    // case still has four distinct colours but repeats R heavily, so the complaint concerns
    // refills and not the number of colours.
    const Case cases[] = {
        {"", "<stage colors=\"RYBG\"/>", "the root element must be <level>, found <stage>"},
        {"</level>", "", "not well-formed XML"},
        {R"(colors="RYBG" )", "", "missing attribute \"colors\""},
        {R"(colors="RYBG")", R"(colors="RYB")", "3 distinct colours; levels use 4 to 6"},
        {R"(colors="RYBG")", R"(colors="RYBQ")", "not a colour: 'Q'"},
        {R"(score="9000">)", R"(score="lots">)", "<level> attribute \"score\" is not a whole number"},
        {R"(<level score="9000"/>)", "", "no <level score> child"},
        {R"(<level score="9000"/>)", R"(<level score="8000"/>)", "differs from the root's score 9000"},
        {R"(<r n="9">RRRRRRRRR</r>)", R"(<r n="9">RRRRRRRR</r>)", "<r n=\"9\"> has 8 characters, not 9"},
        {R"(<r n="9">RRRRRRRRR</r>)", R"(<r n="9">RRRRRRRRQ</r>)", "unknown cell character 'Q'"},
        {R"(<r n="9">RRRRRRRRR</r>)", R"(<r n="8">RRRRRRRRR</r>)", "<r n=\"8\"> appears twice"},
        {R"(<r n="9">RRRRRRRRR</r>)", "", "row 9 (<r n=\"9\">) is missing"},
        {R"(<r n="9">RRRRRRRRR</r>)", R"(<r n="10">RRRRRRRRR</r>)", "<r> n 10 is outside 1-9"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozen x="10" y="1"/>)", "<frozen> cell (10, 1) is outside 1-9"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozen x="1" y="1"/>)", "<frozen> cell (1, 1) is a hole"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozen x="5" y="1"/><frozen x="5" y="1"/>)", "is listed twice"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozen x="5"/>)", "<frozen> missing attribute \"y\""},
        {R"(<frozen x="5" y="1"/>)", R"(<blocked x="5" y="1" level="4"/>)",
         "<blocked> level 4 is outside 1-3"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozen x="5" y="1"/><radioactive x="5" y="1"/>)",
         "radioactive cell (5, 1) is also frozen or blocked"},
        {R"(<frozen x="5" y="1"/>)", R"(<bomb x="5" y="1"/><zap x="5" y="1"/>)",
         "already holds a power potion"},
        {R"(<frozen x="5" y="1"/>)", R"(<frozn x="5" y="1"/>)", "unknown element <frozn>"},
        {R"(<moves count="20"/>)", "", "no limit: give <moves count> or <time seconds>"},
        {R"(<moves count="20"/>)", R"(<moves count="20"/><time seconds="60"/>)", "both <moves> and <time>"},
        {R"(<moves count="20"/>)", R"(<moves count="0"/>)", "<moves> count 0 is outside 1-99"},
        {R"(<red count="20"/>)", R"(<violet count="20"/>)", "violet is not among the colours \"RYBG\""},
        {R"(<red count="20"/>)", R"(<red count="20"/><blue count="5"/><radioactive x="2" y="2"/>)",
         "4 goal kinds (radioactive potions count, as on the start popup); at most 3"},
        {R"(<red count="20"/>)", R"(<red count="20"/><poison count="2"/>)",
         "poison goal needs a poison (X) on the starting board"},
        {R"(<r n="8">RRRRRRRRR</r>)", R"(<r n="8">RRRRXRRRR</r><poison count="1"/>)",
         "poison goal: column 1 has no bottom cell (1, 1) for a poison to reach"},
        {R"(<red count="20"/>)", R"(<red count="20"/><super count="1"/>)", ""},
        {R"(colors="RYBG")", R"(colors="RRRRRRRRRRRRRRRRRRRRYBG")", "refills do not settle"},
    };
    for (const Case& c : cases) {
        // An empty `from` stands for the whole file.
        const std::string text = *c.from ? replaced(kGoodLevel, c.from, c.to) : c.to;
        // The name gives level number 12, which keeps the extra demands on level 1 out of these
        // cases.
        const std::vector<std::string> lines = LevelRules::check("Levels/12.xml", text);
        for (const std::string& line : lines) {
            // rfind with position 0 tests only the start of the line: every complaint must begin
            // with the path of its file.
            EXPECT_EQ(line.rfind("Levels/12.xml: ", 0), 0u) << line;
        }
        const std::string problems = joined(lines);
        // An empty `expected` marks an edit that must stay valid, such as a super goal on a board
        // with room for it.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(problems, "") << c.to;
        } else {
            // One edit may break more than one rule, so the text only has to appear somewhere.
            // Renaming row 9 to 8, for example, repeats row 8 and also leaves row 9 out.
            EXPECT_NE(problems.find(c.expected), std::string::npos)
                << "expected: " << c.expected << "\ngot:\n"
                << problems;
        }
    }
}

TEST(LevelRulesTest, ASuperGoalNeedsRoomForALineOfFive) {
    std::string level = replaced(kGoodLevel, "<red count=\"20\"/>", "<super count=\"1\"/>");
    // Column 5 becomes a hole in each row, leaving horizontal runs of four. Row 1 has its own
    // pattern because its corners are already holes.
    for (int n = 1; n <= 9; ++n) {
        const std::string row = "<r n=\"" + std::to_string(n) + "\">";
        level = replaced(level, row + (n == 1 ? " RRRRRRR " : "RRRRRRRRR"), row + "RRRR RRRR");
    }
    // Emptying row 5 splits the columns into rows 1 to 4 and 6 to 9, so no vertical run is longer
    // than four either. The frozen cell at (5, 1) now lies on a hole, which may add another
    // complaint, so only the super goal's text is searched for.
    level = replaced(level, R"(<r n="5">RRRR RRRR)", R"(<r n="5">         )");
    EXPECT_NE(
        joined(LevelRules::check("Levels/12.xml", level)).find("super goal needs a placed super potion"),
        std::string::npos);
}

/// The tutorial board: (4, 5), (5, 4) and (5, 6) red, (5, 5) green, and no line anywhere.
std::string tutorial(const std::string& row5, const std::string& fill = R"( fill="fixed")") {
    // Row 5 and the fill attribute are the only parts that vary. Swapping (4, 5) with (5, 5) puts
    // red between the reds at (5, 4) and (5, 6), which makes the vertical line.
    return std::string(R"(<level colors="RYBG" score="5000")") + fill + R"(><level score="5000"/>
      <r n="9">YBRYRRYBY</r><r n="8">BGBRRGGYG</r><r n="7">YRYYGYYBR</r><r n="6">BGGYRBGRG</r>
      <r n="5">)" +
           row5 + R"(</r><r n="4">BBRGRYRYY</r><r n="3">RRGRBRYRY</r><r n="2">GBYGBRRYB</r>
      <r n="1">RBBYRGBGB</r><moves count="20"/><red count="10"/></level>)";
}

TEST(LevelRulesTest, TheTutorialSwapMakesTheColumnFiveLine) {
    EXPECT_EQ(joined(LevelRules::check("Levels/1.xml", tutorial("YRBRGYRYB"))), "");
    // The same board is any other level's business.
    EXPECT_EQ(joined(LevelRules::check("Levels/2.xml", tutorial("YRBYGYRYB", ""))), "");
    // The first case drops the fixed fill. The second has yellow at (4, 5), so the swap brings no
    // red into column 5. The third has red at (5, 5) already, so the swap exchanges equal colours.
    // The fourth has green in columns 5 to 7 of row 5, a line before any move.
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {tutorial("YRBRGYRYB", ""), "level 1 must be fill=\"fixed\""},
        {tutorial("YRBYGYRYB"), "must make a vertical line of three in column 5"},
        {tutorial("YRBRRYRYB"), "must make a vertical line of three in column 5"},
        {tutorial("YRBRGGGYB"), "the board starts with a line"},
    };
    for (const auto& c : cases) {
        const std::string problems = joined(LevelRules::check("Levels/1.xml", c.text));
        EXPECT_NE(problems.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot:\n"
                                                                << problems;
    }
}

TEST(LevelRulesTest, LevelNumbersComeFromFileNames) {
    EXPECT_EQ(LevelRules::levelNumberOf("assets/Levels/1004.xml"), 1004);
    EXPECT_EQ(LevelRules::levelNumberOf("7.xml"), 7);
    // A word, a leading zero or another extension gives no number, rather than a guess or zero.
    EXPECT_EQ(LevelRules::levelNumberOf("Levels/basic.xml"), std::nullopt);
    EXPECT_EQ(LevelRules::levelNumberOf("Levels/07.xml"), std::nullopt);
    EXPECT_EQ(LevelRules::levelNumberOf("Levels/12.txt"), std::nullopt);
}

TEST(LevelInputsTest, AFolderStandsForEveryShippedLevelAndNamesTheMissingOnes) {
    TempDir dir;
    for (const int n : LevelRules::shippedLevelNumbers()) {
        // Two numbers are left out, one of them the four-digit 1004, to see that each gap is
        // reported by its own path.
        if (n != 37 && n != 1004) {
            std::ofstream(dir.path() + std::to_string(n) + ".xml") << kGoodLevel;
        }
    }
    const LevelInputs inputs = expandLevelInputs({dir.path(), "extra.xml"});
    // The count covers the folder's levels plus extra.xml, so it must be updated when the list of
    // shipped levels changes.
    EXPECT_EQ(inputs.files.size(), 120u);
    // extra.xml is never created here: a file named directly is passed on without a complaint
    // about its absence.
    EXPECT_EQ(inputs.files.back(), "extra.xml");
    // ASSERT stops the test here, since the lines below index both entries.
    ASSERT_EQ(inputs.problems.size(), 2u);
    EXPECT_EQ(inputs.problems[0].rfind(dir.path() + "37.xml: missing", 0), 0u) << inputs.problems[0];
    EXPECT_EQ(inputs.problems[1].rfind(dir.path() + "1004.xml: missing", 0), 0u) << inputs.problems[1];
}

}  // namespace
