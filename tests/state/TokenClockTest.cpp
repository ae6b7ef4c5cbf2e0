/*
 * Moves the fixture's clock by hand, calls UpdateTokens() and compares the token count, the
 * running flag, the countdown text and the start time stored in the database. The numbers rest on
 * a regular supply of five and one token for each thirty minutes, credited once that time is
 * exceeded and not at the exact second. Calling launch() again plays a restart, after which the
 * count and the clock must carry on from the stored values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDataFixture.h"

namespace {

constexpr double kMinute = 60.0;

class TokenClock : public GameDataFixture {
protected:
    // Asks for the row and not its value, because a stopped clock must leave no start time behind.
    bool storedStartExists() { return data->database->VarExist("lost_token_time"); }
};

TEST_F(TokenClock, LosingAtFiveStartsTheClockAndThirtyMinutesAndOneSecondRefill) {
    data->LoseToken();
    EXPECT_EQ(data->tokens, 4);
    EXPECT_TRUE(data->tokenTimerRunning);
    EXPECT_EQ(data->database->GetVarAsTime("lost_token_time", 0), kStart);
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "30:00");

    // Exactly thirty minutes is not enough: the countdown already reads 00:00 while the count
    // stays at 4, and the next second brings the token.
    clock.advance(30 * kMinute);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4);
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "00:00");

    clock.advance(1);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 5);
    EXPECT_FALSE(data->tokenTimerRunning);
    EXPECT_FALSE(storedStartExists());
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "");
}

TEST_F(TokenClock, CountdownWithTwentyNineMinutesFiftyNineSecondsElapsed) {
    data->LoseToken();
    data->LoseToken();
    EXPECT_EQ(data->tokens, 3);
    // 1799 of 1800 seconds have passed, which leaves one. The countdown is read without
    // UpdateTokens(), so it has to follow the clock by itself.
    clock.advance(29 * kMinute + 59);
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "00:01");
}

TEST_F(TokenClock, TwoTokensLostTenSecondsApartComeBackThirtyMinutesApart) {
    data->LoseToken();
    clock.advance(10);
    data->LoseToken();

    // The second loss must not restart a running clock. At 1801 s the first token is credited and
    // the start moves on by 1800 s, so one second of the next interval is used and 29:59 remains.
    clock.advance(30 * kMinute - 10 + 1);  // 30:01 after the first loss
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4);
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "29:59");

    clock.advance(30 * kMinute);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 5);
    EXPECT_FALSE(data->tokenTimerRunning);
}

TEST_F(TokenClock, TokensRegainedWhileClosedAreCreditedAtTheNextUpdate) {
    data->LoseToken();
    data->LoseToken();
    clock.advance(61 * kMinute);

    launch();
    // Launching restores the stored count and clock but credits nothing; the two tokens earned in
    // 61 minutes come with UpdateTokens().
    EXPECT_TRUE(data->tokenTimerRunning);
    EXPECT_EQ(data->tokens, 3);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 5);
}

TEST_F(TokenClock, ARestartCarriesOnFromTheLastTokenAdded) {
    data->LoseToken();
    data->LoseToken();
    // The credit moves the start to the 30:00 mark and not to the moment of the update, so the
    // extra minute counts towards the second token.
    clock.advance(31 * kMinute);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4);

    launch();
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4) << "the second token must not come at the restart";
    clock.advance(29 * kMinute);  // 60:00 after the first loss
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4);
    clock.advance(1);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 5);
}

TEST_F(TokenClock, GiftsAboveFiveStayAndStopTheClock) {
    data->LoseToken();
    // 4 + 4 = 8: gifts are not cut off at five, the level up to which the clock refills.
    for (int i = 0; i < 4; ++i) {
        data->AddToken();
    }
    EXPECT_EQ(data->tokens, 8);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 8);
    EXPECT_FALSE(data->tokenTimerRunning);
    EXPECT_FALSE(storedStartExists());

    launch();
    EXPECT_EQ(data->tokens, 8);
    EXPECT_FALSE(data->tokenTimerRunning);
}

TEST_F(TokenClock, AStoredStartWithAFullSupplyIsDroppedAtLaunch) {
    // The count is left as the fixture set it, at the full five, so this start time has nothing to
    // count towards.
    data->database->SetVarAsTime("lost_token_time", kStart);
    launch();
    EXPECT_FALSE(data->tokenTimerRunning);
    EXPECT_FALSE(storedStartExists());
}

TEST_F(TokenClock, AStoredStartInTheFutureRestartsTheClockFromNow) {
    // An hour ahead (the device clock was wrong when the token was lost), then a garbage time.
    for (const bool garbage : {false, true}) {
        // Read anew in each pass, because the first pass moves the clock on by 1801 seconds.
        const int64_t now = clock.unixSeconds();
        data->database->SetVarAsInt("tokens", 3);
        data->database->SetVar("lost_token_time",
                               garbage ? "99999999999999999999" : std::to_string(now + 3600));
        launch();
        // Had the start an hour ahead been kept, 5400 seconds would remain, or 90 minutes; a wait
        // never exceeds one interval.
        EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "30:00") << garbage;
        EXPECT_EQ(data->database->GetVarAsTime("lost_token_time", 0), now) << garbage;
        clock.advance(30 * kMinute + 1);
        data->UpdateTokens();
        EXPECT_EQ(data->tokens, 4) << garbage;
    }
}

TEST_F(TokenClock, ADamagedStoredCountIsKeptToTheGamesRangeAndCreditedInOneStep) {
    // Counts below zero are read as 0 and one too large for 64 bits as 999, while a sensible 3
    // comes through unchanged.
    const struct {
        const char* stored;
        int read;
    } cases[] = {{"-2147483648", 0}, {"-5", 0}, {"99999999999999999999", 999}, {"3", 3}};
    for (const auto& c : cases) {
        data->database->SetVar("tokens", c.stored);
        // A start decades ago: a token a loop would take a million rounds to credit.
        data->database->SetVarAsTime("lost_token_time", 1);
        launch();
        EXPECT_EQ(data->tokens, c.read) << c.stored;
        data->UpdateTokens();
        // The refill lifts a count to five but never lowers a higher one: 0 becomes 5, 999 stays
        // 999.
        EXPECT_EQ(data->tokens, std::max(c.read, 5)) << c.stored;
        EXPECT_FALSE(data->tokenTimerRunning) << c.stored;
        EXPECT_EQ(data->database->GetVarAsInt("tokens", 0), std::max(c.read, 5)) << c.stored;
    }
}

TEST_F(TokenClock, TokensRegainedTogetherLeaveTheRemainderOfTheInterval) {
    data->LoseToken();
    data->LoseToken();
    data->LoseToken();
    // 65 minutes hold two whole intervals and 5 minutes over: the count goes from 2 to 4, the
    // start moves on by 3600 s, and 25 minutes of the third interval remain.
    clock.advance(65 * kMinute);
    data->UpdateTokens();
    EXPECT_EQ(data->tokens, 4);
    EXPECT_EQ(data->GetTimeRemainingUntilNextToken(), "25:00");
    EXPECT_EQ(data->database->GetVarAsTime("lost_token_time", 0), kStart + 60 * 60);
}

}  // namespace
