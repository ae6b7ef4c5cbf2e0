// The game's dialogs and the ways out of it, played by a script through the real game: the
// out-of-tokens question over the running map, the map's quit question, closing the window and
// looking away from a level.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ScriptedPlay.h"
#include "app/DialogLayer.h"
#include "engine/Director.h"
#include "level/LevelSceneTags.h"
#include "platform/Clock.h"
#include "state/CGameData.h"

namespace {

// The dialog's buttons on the 540 x 960 window, in window pixels from the top-left (where the
// node tree puts them: see ButtonsAreWhereTheTreeSaysTheyAre).
const std::string kNo = "173 612";
const std::string kYes = "367 612";
// Level 2's button on the map.
const std::string kLevelTwo = "377 652";

// The wall clock of a headless run: one second for every 60 frames, so the token clock runs with
// the game's time however fast the frames go.
class FrameClock : public Clock {
public:
    static constexpr int64_t kStart = 1'700'000'000;
    int64_t unixSeconds() const override { return kStart + static_cast<int64_t>(monotonicSeconds()); }
    double monotonicSeconds() const override {
        return static_cast<double>(Director::instance().getTotalFrames()) / 60.0;
    }
};

bool hasTag(const std::string& tree, int tag) {
    return tree.find("\"tag\":" + std::to_string(tag) + ",") != std::string::npos;
}

// The window point (from the top-left) of the anchor of the node with this tag, on a 960-high window.
std::string windowPointOf(const std::string& tree, int tag) {
    std::smatch found;
    const std::regex node("\"tag\":" + std::to_string(tag) +
                          ",\"z\":-?\\d+,\"x\":[^,]+,\"y\":[^,]+,\"wx\":([^,]+),\"wy\":([^,]+)");
    if (!std::regex_search(tree, found, node)) {
        return "";
    }
    return std::to_string(std::lround(std::stod(found[1]))) + " " +
           std::to_string(960 - std::lround(std::stod(found[2])));
}

// What the token tab's clock says (the only mm:ss on the map).
std::string tokenClock(const std::string& tree) {
    std::smatch found;
    return std::regex_search(tree, found, std::regex("\"text\":\"(\\d\\d:\\d\\d)\"")) ? found[1].str() : "";
}

class DialogPlay : public ScriptedPlay {
protected:
    ~DialogPlay() override { GameData.setClock(&Clock::system()); }

    // The tree with the dialog's wrapped lines joined again.
    std::string tree(const std::string& name) const {
        return std::regex_replace(fileText(dir.path() + name), std::regex("\\\\n"), " ");
    }
    std::string dumpAt(double time, const std::string& name) const {
        return std::to_string(time) + " dump-tree " + dir.path() + name + "\n";
    }

    // A save of a player who has won level 1 and has no tokens left, the next due half an hour
    // after the clock's start.
    void startWithoutTokens() {
        ASSERT_EQ(play(0, "1 quit\n"), 0);
        sqlRows(save(), "insert into level (id, time, stars, score) values (1, 0, 3, 1000)");
        sqlRows(save(), "update var set value = '0' where name = 'tokens'");
        sqlRows(save(), "insert or replace into var (name, value) values ('lost_token_time', '" +
                            std::to_string(FrameClock::kStart) + "')");
        GameData.setClock(&clock);
        quiet.clear();
    }

    FrameClock clock;
};

TEST_F(DialogPlay, OutOfTokensTheQuestionIsPartOfTheRunningMapWhoseTokenClockGoesOn) {
    startWithoutTokens();
    ASSERT_EQ(play(0, "3 tap " + kLevelTwo + "\n" + dumpAt(4, "asked.json") + dumpAt(6, "later.json") +
                          "6.5 tap " + kNo + "\n" + dumpAt(7.5, "answered.json") + "8 tap " + kLevelTwo +
                          "\n9 tap " + kYes + "\n10 quit\n"),
              0);
    const std::string asked = tree("asked.json");
    EXPECT_NE(asked.find("\"type\":\"MapScene\""), std::string::npos);
    ASSERT_TRUE(hasTag(asked, DialogTag::kLayer));
    EXPECT_NE(asked.find("Would you like to ask for tokens now?"), std::string::npos);
    EXPECT_NE(asked.find("Next token in 29:"), std::string::npos);
    EXPECT_EQ(asked.find("Facebook"), std::string::npos);
    const std::string later = tree("later.json");
    EXPECT_TRUE(hasTag(later, DialogTag::kLayer));
    EXPECT_NE(tokenClock(asked), "");
    EXPECT_NE(tokenClock(later), tokenClock(asked)) << "the map's clock goes on behind the question";

    EXPECT_FALSE(hasTag(tree("answered.json"), DialogTag::kLayer));
    EXPECT_TRUE(quiet.containsPrefix("Dialog 'Out of Tokens!': You are out of tokens."))
        << "logged as before";
    const auto lines = quiet.lines();
    const auto answers = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Dialog 'Out of Tokens!'", 0) == 0;
    });
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(quiet.contains("ask for tokens...")) << "Yes asks for tokens";
    EXPECT_EQ(stored("tokens"), 0);
}

TEST_F(DialogPlay, ButtonsAreWhereTheTreeSaysTheyAre) {
    ASSERT_EQ(play(0, "3 key back\n" + dumpAt(4, "quit.json") + "5 quit\n"), 0);
    const std::string asked = tree("quit.json");
    EXPECT_EQ(windowPointOf(asked, DialogTag::kNoButton), kNo);
    EXPECT_EQ(windowPointOf(asked, DialogTag::kYesButton), kYes);
}

struct QuitAnswer {
    const char* name;
    const char* command;
    bool ends;
};

void PrintTo(const QuitAnswer& answer, std::ostream* out) {
    *out << answer.command;
}

class MapQuitQuestion : public DialogPlay, public ::testing::WithParamInterface<QuitAnswer> {};

// The back key leaves the game running with its question up, which waits for an answer.
TEST_P(MapQuitQuestion, TheBackKeyAsksAndOnlyYesEndsTheGame) {
    ASSERT_EQ(play(0, "3 key back\n" + dumpAt(6, "asked.json") + "6.5 " + GetParam().command + "\n" +
                          dumpAt(8, "answered.json") + "9 quit\n"),
              0);
    const std::string asked = tree("asked.json");
    EXPECT_TRUE(hasTag(asked, DialogTag::kLayer));
    EXPECT_NE(asked.find("\"text\":\"Quit Vialora?\""), std::string::npos);
    EXPECT_EQ(quiet.contains("Dialog 'Vialora': Quit Vialora? -> yes"), GetParam().ends);
    EXPECT_EQ(quiet.contains("Dialog 'Vialora': Quit Vialora? -> no"), !GetParam().ends);
    EXPECT_EQ(quiet.contains("Back key on the map: the game ends"), GetParam().ends);
    // An ended game writes no more trees.
    const std::string answered = tree("answered.json");
    EXPECT_EQ(answered.empty(), GetParam().ends);
    if (!GetParam().ends) {
        EXPECT_FALSE(hasTag(answered, DialogTag::kLayer));
        EXPECT_NE(answered.find("\"type\":\"MapScene\""), std::string::npos)
            << "the Escape stayed with the dialog";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MapQuitQuestion,
    ::testing::Values(QuitAnswer{"AnswerYes", "answer yes", true}, QuitAnswer{"AnswerNo", "answer no", false},
                      QuitAnswer{"ClickOnYes", "tap 367 612", true},
                      QuitAnswer{"ClickOnNo", "tap 173 612", false}, QuitAnswer{"Enter", "key enter", true},
                      QuitAnswer{"Escape", "key escape", false}, QuitAnswer{"BackKey", "key back", false}),
    [](const ::testing::TestParamInfo<QuitAnswer>& answer) { return std::string(answer.param.name); });

TEST_F(DialogPlay, ANewPlayerTypesHisNameAndHearsWhatIsWrongWithIt) {
    // Nothing listens at this address: no account is made, whenever the refusal comes.
    setenv("VIALORA_SERVER_URL", "http://127.0.0.1:9/", 1);
    const int status = play(0, "3.0 tap 510 41\n"  // the sign-in tab
                               "3.5 key enter\n"   // "Play with friends"
                               "4.0 type A\n"
                               "4.2 key enter\n" +
                                   dumpAt(4.5, "short.json") +
                                   "4.6 key enter\n"
                                   "5.0 type da Lovelace\n" +
                                   dumpAt(5.1, "typed.json") + "5.2 key enter\n5.5 quit\n");
    unsetenv("VIALORA_SERVER_URL");
    ASSERT_EQ(status, 0);
    EXPECT_NE(tree("short.json").find("\"text\":\"Your name needs at least 2 characters.\""), std::string::npos);
    const std::string typed = tree("typed.json");
    EXPECT_TRUE(hasTag(typed, DialogTag::kTextField));
    EXPECT_NE(typed.find("\"text\":\"Ada Lovelace_\""), std::string::npos) << "kept, with the caret";
    EXPECT_TRUE(quiet.contains("Dialog 'Play with friends': Your name, as your friends will see it: -> yes"));
    for (const std::string& line : quiet.lines()) {
        EXPECT_EQ(line.find("Lovelace"), std::string::npos) << "what is typed is not logged: " << line;
    }
}

TEST_F(DialogPlay, ClosingTheWindowOnTheMapEndsTheGameAtOnce) {
    ASSERT_EQ(play(0, "3 close\n" + dumpAt(4, "after.json") + "5 quit\n"), 0);
    EXPECT_TRUE(quiet.contains("The window was closed: the game ends"));
    EXPECT_FALSE(quiet.containsPrefix("Dialog "));
    EXPECT_TRUE(tree("after.json").empty());
}

TEST_F(DialogPlay, ClosingTheWindowBeforeAnyMoveLeavesTheLevelForFree) {
    ASSERT_EQ(play(2, "7 close\n8 quit\n"), 0);
    EXPECT_TRUE(quiet.contains("The window was closed: the game ends"));
    EXPECT_FALSE(quiet.containsPrefix("Dialog "));
    EXPECT_EQ(stored("tokens"), 5);
}

// Level 2 with seed 1: the blue potion in the corner, moved right, makes a row of three.
TEST_F(DialogPlay, ClosingTheWindowAfterAMoveAsksAndYesCostsAToken) {
    ASSERT_EQ(play(2, drag(6, 1, 1, 2, 1) + "9 close\n" + dumpAt(10, "asked.json") + "11 answer no\n" +
                          dumpAt(12, "stayed.json") + "13 close\n14 tap " + kYes + "\n20 quit\n"),
              0);
    const std::string asked = tree("asked.json");
    EXPECT_TRUE(hasTag(asked, DialogTag::kLayer));
    EXPECT_NE(asked.find("\"text\":\"Quit the level? It costs a token.\""), std::string::npos);
    EXPECT_TRUE(hasTag(asked, LevelTag::kPausePanel)) << "the level waits while the player decides";
    const std::string stayed = tree("stayed.json");
    EXPECT_NE(stayed.find("\"type\":\"LevelScene\""), std::string::npos);
    EXPECT_FALSE(hasTag(stayed, DialogTag::kLayer));
    EXPECT_TRUE(quiet.contains("Level 2 left by closing the window: the game ends"));
    EXPECT_EQ(stored("tokens"), 4);
    EXPECT_EQ(GameData.tokens, 4);
}

struct LookingAway {
    const char* name;
    const char* commands;
};

void PrintTo(const LookingAway& way, std::ostream* out) {
    *out << way.name;
}

class TimedLevelAway : public DialogPlay, public ::testing::WithParamInterface<LookingAway> {};

// Level 41 gives 44 seconds and runs out at about 52 s of play when left alone; looked away
// from at 15 s, it is found waiting on its pause panel, its clock stopped.
TEST_P(TimedLevelAway, TheLevelWaitsOnItsPausePanel) {
    ASSERT_EQ(play(41, std::string(GetParam().commands) + dumpAt(20, "away.json") + "70 quit\n"), 0);
    const std::string away = tree("away.json");
    EXPECT_TRUE(hasTag(away, LevelTag::kPausePanel));
    EXPECT_TRUE(quiet.contains("Level 41 paused: the player looked away"));
    EXPECT_FALSE(quiet.contains("level failed!"));
    EXPECT_GT(GameData.secondsLeft, 30);
}

INSTANTIATE_TEST_SUITE_P(Ways, TimedLevelAway,
                         ::testing::Values(LookingAway{"FocusLost", "15 focus-lost\n16 focus-gained\n"},
                                           LookingAway{"Minimised", "15 background\n16 foreground\n"}),
                         [](const ::testing::TestParamInfo<LookingAway>& way) {
                             return std::string(way.param.name);
                         });

}  // namespace
