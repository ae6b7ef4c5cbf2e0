/*
 * Feeds script texts to parseInputScript and checks what comes back: timed commands with their
 * arguments when every line is well formed, or an error that names the line and no commands at
 * all. The first tests cover the accepted grammar, the table and the last test the refusals.
 * Commands are looked up by their position in the text, so a line added to a script here shifts
 * the indexes checked after it.
 */
#include "host/InputScript.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandWithItsArguments) {
    // Times may repeat, as 2.5 and 7 do, and lines after a quit are still parsed.
    const InputScript script = parseInputScript(
        "# a demo\n"
        "0.5 tap 360 640\n"
        "\n"
        "1 down 10.5 20   # finger down\n"
        "1.2 move 40 20\n1.3 up 40 20\n2 key back\n2.5 answer yes\n2.5 answer no\n3 rotate\n"
        "3.5 background\n4 foreground\n4.5 screenshot shots/map.png\n6 quit\n"
        "7 key enter\n7 focus-lost\n7 focus-gained\n7 close\n8 size 800x900\n");
    ASSERT_EQ(script.error, "");
    // Indexing below relies on this count, so a wrong one stops the test before it reads past the
    // end.
    ASSERT_EQ(script.commands.size(), 17u);
    const ScriptCommand& down = script.commands[1];
    EXPECT_EQ(down.kind, Kind::Down);
    EXPECT_DOUBLE_EQ(down.time, 1.0);
    EXPECT_FLOAT_EQ(down.x, 10.5f);
    EXPECT_FLOAT_EQ(down.y, 20.0f);
    EXPECT_EQ(down.line, 4);
    EXPECT_TRUE(script.commands[5].answerYes);
    EXPECT_FALSE(script.commands[6].answerYes);
    EXPECT_EQ(script.commands[10].file, "shots/map.png");
    EXPECT_EQ(script.commands[11].kind, Kind::Quit);
    EXPECT_EQ(script.commands[4].key, ScriptCommand::ScriptKey::Back);
    EXPECT_EQ(script.commands[12].key, ScriptCommand::ScriptKey::Enter);
    EXPECT_EQ(
        (std::vector<Kind>{script.commands[13].kind, script.commands[14].kind, script.commands[15].kind}),
        (std::vector<Kind>{Kind::FocusLost, Kind::FocusGained, Kind::Close}));
    EXPECT_EQ(script.commands[16].kind, Kind::Size);
    EXPECT_EQ(script.commands[16].width, 800);
    EXPECT_EQ(script.commands[16].height, 900);
}

TEST(InputScript, ReadsTheMouseAndTheKeys) {
    const InputScript script = parseInputScript(
        "1 click 30 40\n2 wheel -2.5\n3 wheel 1\n4 key back\n4 key escape\n4 key enter\n4 key space\n"
        "5 key left\n5 key right\n5 key up\n5 key down\n6 key f11\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.commands.size(), 12u);
    EXPECT_EQ(script.commands[0].kind, Kind::Click);
    EXPECT_FLOAT_EQ(script.commands[0].y, 40.0f);
    EXPECT_EQ(script.commands[1].kind, Kind::Wheel);
    EXPECT_FLOAT_EQ(script.commands[1].steps, -2.5f);
    using Key = ScriptCommand::ScriptKey;
    std::vector<Key> keys;
    // The click and the two wheel commands take indexes 0 to 2, so the keys start at 3. Back and
    // Escape must stay two different keys.
    for (size_t i = 3; i < script.commands.size(); ++i) {
        EXPECT_EQ(script.commands[i].kind, Kind::Key);
        keys.push_back(script.commands[i].key);
    }
    EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Escape, Key::Enter, Key::Space, Key::Left, Key::Right,
                                      Key::Up, Key::Down, Key::F11}));
}

TEST(InputScript, TypeTakesTheRestOfTheLineWithItsSpaces) {
    const InputScript script =
        parseInputScript("1 type Ada  de Lovelace\n2 type Zoë # a name\n3 type k7qx-3mnp\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].kind, Kind::Type);
    // Both spaces after "Ada" survive, since the text is taken as written and not split into
    // words.
    EXPECT_EQ(script.commands[0].text, "Ada  de Lovelace");
    // A # ends the text even here, but the space in front of it is kept.
    EXPECT_EQ(script.commands[1].text, "Zoë ");
    EXPECT_EQ(script.commands[2].text, "k7qx-3mnp");
}

// One script and the whole error message it must give, compared word for word.
struct Malformed {
    const char* text;
    const char* error;
};

class MalformedScripts : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScripts, NameTheLineAndKeepNothing) {
    const InputScript script = parseInputScript(GetParam().text);
    EXPECT_EQ(script.error, GetParam().error);
    EXPECT_TRUE(script.commands.empty());
}

// Each row breaks one rule. The time 1e308 does follow 1, so only the limit of a day can refuse
// it, and 86400.5 shows that limit is exact to the fraction. In "type # only a comment" the
// comment is cut first, which leaves nothing to type.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScripts,
    ::testing::Values(Malformed{"1 tap 5 5\nsoon tap 1 1\n", "line 2: 'soon' is not a time in seconds"},
                      Malformed{"1 tap 5\n", "line 1: expected X Y after the command"},
                      Malformed{"1 jump 5 5\n", "line 1: unknown command 'jump'"},
                      Malformed{"1\n", "line 1: unknown command ''"},
                      Malformed{"2 rotate\n1 rotate\n", "line 2: time goes back"},
                      Malformed{
                          "1 key home\n",
                          "line 1: key is one of back, down, enter, escape, f11, left, right, space, up"},
                      Malformed{"1 wheel\n", "line 1: wheel needs a number of steps"},
                      Malformed{"1 wheel inf\n", "line 1: wheel needs a number of steps"},
                      Malformed{"1 click 5\n", "line 1: expected X Y after the command"},
                      Malformed{"1 answer maybe\n", "line 1: answer is 'yes' or 'no'"},
                      Malformed{"1 type\n", "line 1: type needs the text to type"},
                      Malformed{"1 type # only a comment\n", "line 1: type needs the text to type"},
                      Malformed{"1 quit now\n", "line 1: unexpected 'now'"},
                      Malformed{"1 screenshot\n", "line 1: screenshot needs a file name"},
                      Malformed{"1 dump-tree\n", "line 1: dump-tree needs a file name"},
                      Malformed{"-1 quit\n", "line 1: '-1' is not a time in seconds"},
                      Malformed{"1 quit\n1e308 tap 1 1\n", "line 2: '1e308' is past a day (86400 seconds)"},
                      Malformed{"86400.5 quit\n", "line 1: '86400.5' is past a day (86400 seconds)"},

                      Malformed{"1 size 800\n", "line 1: size is WIDTHxHEIGHT in whole pixels"},
                      Malformed{"1 size 0x900\n", "line 1: size is WIDTHxHEIGHT in whole pixels"},
                      Malformed{"1 size 800x900 2\n", "line 1: unexpected '2'"}));

// The huge word is tried as the time, as the command and as a surplus word, since each of the
// three messages echoes it.
TEST(InputScript, AHugeMalformedWordIsEchoedCutShort) {
    const std::string huge(5'000'000, 'z');
    for (const std::string& text : {huge + " tap 1 1\n", "1 " + huge + "\n", "1 quit " + huge + "\n"}) {
        const InputScript script = parseInputScript(text);
        EXPECT_LT(script.error.size(), 100u);
        EXPECT_NE(script.error.find("'" + std::string(40, 'z') + "...'"), std::string::npos) << script.error;
    }
}

}  // namespace
