#include "host/InputScript.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandWithItsArguments) {
    const InputScript script = parseInputScript(
        "# a demo\n"
        "0.5 tap 360 640\n"
        "\n"
        "1 down 10.5 20   # finger down\n"
        "1.2 move 40 20\n1.3 up 40 20\n2 key back\n2.5 answer yes\n2.5 answer no\n3 rotate\n"
        "3.5 background\n4 foreground\n4.5 screenshot shots/map.png\n5 size 800x900\n6 quit\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.commands.size(), 13u);
    const ScriptCommand& down = script.commands[1];
    EXPECT_EQ(down.kind, Kind::Down);
    EXPECT_DOUBLE_EQ(down.time, 1.0);
    EXPECT_FLOAT_EQ(down.x, 10.5f);
    EXPECT_FLOAT_EQ(down.y, 20.0f);
    EXPECT_EQ(down.line, 4);
    EXPECT_TRUE(script.commands[5].answerYes);
    EXPECT_FALSE(script.commands[6].answerYes);
    EXPECT_EQ(script.commands[10].file, "shots/map.png");
    EXPECT_EQ(script.commands[11].kind, Kind::Size);
    EXPECT_EQ(script.commands[11].width, 800);
    EXPECT_EQ(script.commands[11].height, 900);
    EXPECT_EQ(script.commands[12].kind, Kind::Quit);
}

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

INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedScripts,
    ::testing::Values(Malformed{"1 tap 5 5\nsoon tap 1 1\n", "line 2: 'soon' is not a time in seconds"},
                      Malformed{"1 tap 5\n", "line 1: expected X Y after the command"},
                      Malformed{"1 jump 5 5\n", "line 1: unknown command 'jump'"},
                      Malformed{"1\n", "line 1: unknown command ''"},
                      Malformed{"2 rotate\n1 rotate\n", "line 2: time goes back"},
                      Malformed{"1 key home\n", "line 1: the only key is 'back'"},
                      Malformed{"1 answer maybe\n", "line 1: answer is 'yes' or 'no'"},
                      Malformed{"1 quit now\n", "line 1: unexpected 'now'"},
                      Malformed{"1 screenshot\n", "line 1: screenshot needs a file name"},
                      Malformed{"1 dump-tree\n", "line 1: dump-tree needs a file name"},
                      Malformed{"-1 quit\n", "line 1: '-1' is not a time in seconds"},
                      Malformed{"1 size 800\n", "line 1: size is WIDTHxHEIGHT in whole pixels"},
                      Malformed{"1 size 0x900\n", "line 1: size is WIDTHxHEIGHT in whole pixels"},
                      Malformed{"1 size 800x900 2\n", "line 1: unexpected '2'"}));

TEST(InputScript, AHugeMalformedWordIsEchoedCutShort) {
    const std::string huge(5'000'000, 'z');
    for (const std::string& text : {huge + " tap 1 1\n", "1 " + huge + "\n", "1 quit " + huge + "\n"}) {
        const InputScript script = parseInputScript(text);
        EXPECT_LT(script.error.size(), 100u);
        EXPECT_NE(script.error.find("'" + std::string(40, 'z') + "...'"), std::string::npos) << script.error;
    }
}

}  // namespace
