/*
 * Checks the game's state object on a real save in a temporary directory: its first values, what
 * outlives a restart, paths, deployment settings and queued events. The fixture launches the game
 * before each TEST_F body, so `data` is ready on a freshly seeded save. A second launch() replaces
 * the object and keeps the file, which tells saved values from those merely held in memory. The
 * split tests call static functions and need no save.
 */
#include "state/CGameData.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "LogCapture.h"
#include "platform/Settings.h"

namespace {

class GameDataState : public GameDataFixture {};

TEST_F(GameDataState, AFreshInstallHasFiveTokensSoundAndMusicOn) {
    EXPECT_EQ(data->tokens, 5);
    EXPECT_FALSE(data->tokenTimerRunning);
    EXPECT_TRUE(data->get_MusicOn());
    EXPECT_TRUE(data->get_SoundOn());
    EXPECT_FLOAT_EQ(data->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(data->soundFxVolume, 1.0f);
    EXPECT_EQ(data->mapScrollY, 0);
    EXPECT_FALSE(data->askedForFbLike);
    EXPECT_TRUE(data->fbId.empty());
}

TEST_F(GameDataState, SettingsAndFlagsSurviveARestart) {
    data->put_MusicOn(false);
    data->put_SoundOn(false);
    data->UnLockShuffle();
    data->UnLockUndo();
    // Setting the field changes memory only; the call after it puts the value in the save.
    data->mapScrollY = -840;
    data->SaveMapScrollY();
    data->database->SetVar("fb_first_name", "Ada");

    // The old CGameData is destroyed here, so what is read below has come from the file.
    launch();
    EXPECT_FALSE(data->get_MusicOn());
    EXPECT_FALSE(data->get_SoundOn());
    EXPECT_EQ(data->mapScrollY, -840);
    EXPECT_EQ(data->fbFirstName, "Ada");
    // Both rows hold the same text, so the query needs no ORDER BY.
    EXPECT_EQ(query("SELECT value FROM var WHERE name IN ('shuffle_unlocked', 'undo_unlocked')"),
              (std::vector<std::string>{"true", "true"}));
}

TEST_F(GameDataState, LevelsWithoutARecordReadAsLocked) {
    // Asking for level 7 also adds a locked record for it, which is why GetLevels() below holds
    // three levels, 1, 2 and 7.
    EXPECT_TRUE(data->GetLevel(7).locked);
    data->SetLevel(1, CLevelData{12.5, 3, 9000, false});
    data->UpdateLevel(2, [](CLevelData& level) { level.locked = false; });

    const auto levels = data->GetLevels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels.at(1).score, 9000);
    EXPECT_FALSE(levels.at(2).locked);
    EXPECT_TRUE(levels.at(7).locked);
}

TEST_F(GameDataState, ResourceAndFontPathsFollowTheProfile) {
    data->resourceDir = "IPhone/";
    data->fontNumbers = {1, 3, 4};
    EXPECT_EQ(data->getResourcePath("Potions/green_potion.png"), "IPhone/Potions/green_potion.png");
    // The size picks a position in fontNumbers: the first is 1 and the third is 4.
    EXPECT_EQ(data->GetFontPath(FONT_SIZE_1), "fonts/1.fnt");
    EXPECT_EQ(data->GetFontPath(FONT_SIZE_3), "fonts/4.fnt");
}

TEST_F(GameDataState, DeploymentSettingsReplaceTheBuiltInValues) {
    const std::string builtInKey = data->requestKey;
    EXPECT_EQ(builtInKey.size(), 8u);
    Settings settings;
    settings.set("request_key", "zyxwvuts");
    settings.set("server_url", "http://games.test/");
    data->applySettings(settings);
    EXPECT_EQ(data->requestKey, "zyxwvuts");
    EXPECT_EQ(data->serverUrl, "http://games.test/");
    // Empty settings bring the built-in key back, so a value applied earlier does not linger.
    data->applySettings(Settings());
    EXPECT_EQ(data->requestKey, builtInKey);
}

TEST_F(GameDataState, AServerUrlThatIsNotAWebAddressIsLoggedAndTheDefaultKept) {
    const std::string builtInUrl = data->serverUrl;
    // Other schemes, no scheme, an empty text and a scheme without its colon are all refused.
    for (const char* url : {"ftp://games.test/", "file:///etc/passwd", "games.test", "", "HTTP//x"}) {
        // A new capture for each address, so a line logged for the previous one cannot satisfy the
        // check.
        LogCapture log;
        Settings settings;
        settings.set("server_url", url);
        data->applySettings(settings);
        EXPECT_EQ(data->serverUrl, builtInUrl) << url;
        EXPECT_TRUE(
            log.contains("Settings: server_url is not an http:// or https:// address; the default is kept"))
            << url;
    }
    Settings secure;
    secure.set("server_url", "https://games.test/");
    data->applySettings(secure);
    EXPECT_EQ(data->serverUrl, "https://games.test/");
}

TEST_F(GameDataState, ResetLevelRunClearsLimitsGoalsAndScore) {
    data->movesLeft = 3;
    data->levelScore = 500;
    data->levelGoals[4] = 20;
    data->levelCollected[99] = 1;
    data->shuffleFailed = true;
    data->resetLevelRun();
    // Limits go back to -1, while the score and the counts go back to 0.
    EXPECT_EQ(data->movesLeft, -1);
    EXPECT_EQ(data->secondsLeft, -1);
    EXPECT_EQ(data->timeLimit, -1);
    EXPECT_EQ(data->levelScore, 0);
    EXPECT_EQ(data->levelGoals[4], 0);
    EXPECT_EQ(data->levelCollected[99], 0);
    EXPECT_FALSE(data->shuffleFailed);
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, BehavesLikeReadingLines) {
    EXPECT_EQ(CGameData::split(GetParam().text, ','), GetParam().pieces);
}

// As with std::getline, an empty piece between or before separators is kept, a separator at the
// end adds no piece, and an empty text gives none.
INSTANTIATE_TEST_SUITE_P(Texts, Split,
                         ::testing::Values(SplitCase{"a,,b,", {"a", "", "b"}}, SplitCase{"", {}},
                                           SplitCase{"white_red_potion.png", {"white_red_potion.png"}},
                                           SplitCase{",a", {"", "a"}}));

// This overload leaves what the vector already holds in place and adds the pieces behind it.
TEST(SplitInto, AppendsToTheGivenItems) {
    std::vector<std::string> items{"first"};
    CGameData::split("IPhone/Potions/red.png", '/', items);
    EXPECT_EQ(items, (std::vector<std::string>{"first", "IPhone", "Potions", "red.png"}));
}

TEST_F(GameDataState, AnEventIsQueuedAsCompactJsonWithItsMembersInNameOrderAndALineFeed) {
    data->AddEvent("level failed", {{"number", "12"}});
    clock.advance(3);
    // The members are given in reverse name order, so the expected text shows that they are
    // sorted.
    data->AddEvent("level completed",
                   {{"time", "95.500000"}, {"stars", "3"}, {"score", "4200"}, {"number", "5"}});

    const std::string completed = R"({"number":"5","score":"4200","stars":"3","time":"95.500000"})";
    EXPECT_EQ(query("SELECT time, type, data FROM event ORDER BY rowid"),
              (std::vector<std::string>{"1700000000|level failed|{\"number\":\"12\"}\n",
                                        "1700000003|level completed|" + completed + "\n"}));
    // Quotes and backslashes are escaped with a backslash, and the line feed follows the closing
    // brace.
    EXPECT_EQ(CGameData::eventDataText({{"name", "quote \" and \\"}}),
              "{\"name\":\"quote \\\" and \\\\\"}\n");
}

}  // namespace
