// The merge of the player's results with the server's copy, and what a synchronisation sends.
#include "online/UserDataSync.h"

#include <gtest/gtest.h>

#include <mutex>

#include "FakeHostActivity.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "online/CCCrypto.h"
#include "state/CGameData.h"
#include "state/SQLiteDatabase.h"

namespace {

// Gives each test an empty save in its own directory and puts the parts of the global GameData
// that a sync changes back to a known start: no levels, level 1 as the highest unlocked, no update
// flag. Without that, levels opened by one test would still be open in the next.
class UserDataSync : public ::testing::Test {
protected:
    UserDataSync() {
        save.Init();
        GameData.ClearLevels();
        GameData.highestUnlockedLevel = 1;
        GameData.userDataUpdated = false;
    }

    TempDir dir;
    // Declared after dir because it is built from its path, and so destroyed before the directory
    // goes.
    FakeHostActivity host{dir.path()};
    SQLiteDatabase save;
    LogCapture log;
};

TEST_F(UserDataSync, TheLocalDocumentIsCompactInNameOrderWithALineFeed) {
    // The arguments are level, time, stars and score, while the document lists score, stars and
    // time, its members sorted by name.
    save.SetLevelData(2, 95, 3, 4000);
    save.SetLevelData(10, 60, 1, 900);
    save.SetLevelData(1001, 30, 2, 700);
    const Json::Value document = localUserDocument(save, 110);
    // Level names sort as text, which puts "10" and "1001" before "2". The exact bytes matter,
    // line feed included, because the hash compared with the server's is the MD5 of this text.
    EXPECT_EQ(
        userDocumentText(document),
        R"({"levels":{"10":{"score":900,"stars":1,"time":60.0},"1001":{"score":700,"stars":2,"time":30.0},)"
        R"("2":{"score":4000,"stars":3,"time":95.0}}})"
        "\n");
    // Level 1001 is a bonus level and is passed over, so 10 is the highest. A document without
    // levels gives 0.
    EXPECT_EQ(highestRegularLevel(document), 10);
    EXPECT_EQ(highestRegularLevel(Json::Value(Json::objectValue)), 0);
}

// The reading has three outcomes: no value for a failed answer, an empty string for a success with
// nothing stored, and otherwise the hash. Mixing up the first two would let a server error look
// like an empty account and lead to an upload over the player's stored results.
TEST_F(UserDataSync, NothingStoredIsOnlyASuccessWithoutAHash) {
    struct Case {
        const char* answer;
        std::optional<std::string> hash;
    };
    const Case cases[] = {
        {R"({"error":0})", ""},
        {R"({"error":0,"hash":""})", ""},
        {R"({"error":0,"hash":"ab12"})", "ab12"},
        {R"({"error":2})", std::nullopt},
        {R"({"error":"0"})", std::nullopt},
        {R"({"error":0,"hash":12})", std::nullopt},
        {"", std::nullopt},
        {"<html>busy</html>", std::nullopt},
        {"[]", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readServerHash(c.answer), c.hash) << c.answer;
    }
}

TEST_F(UserDataSync, OnlyKnownLevelsWithSoundValuesAreTaken) {
    // Level numbers 0, 111, 999 and 1011 are outside the known ranges and "x" is no number.
    // Entries 13 to 19 each carry one bad value: text for a number, four stars, a negative score
    // or time, a fraction of a star, or an array for the entry. One bad entry does not cost the
    // others.
    const auto levels = readServerLevels(
        R"({"levels":{"12":{"score":5000,"stars":2,"time":80.0},"0":{"score":1,"stars":1,"time":1},)"
        R"("111":{"score":1},"999":{"score":1},"1000":{"score":9},"1011":{"score":1},"x":{"score":1},)"
        R"("13":{"score":"5"},"14":{"stars":4},"15":{"score":-1},"16":{"time":-2.0},"17":{"stars":1.5},)"
        R"("18":[1],"19":{"time":"slow"},"20":{}}})");
    ASSERT_TRUE(levels);
    std::vector<int> taken;
    for (const auto& [level, entry] : *levels) {
        taken.push_back(level);
    }
    // The result is ordered by number, unlike the document, where "1000" would come before "12".
    EXPECT_EQ(taken, (std::vector<int>{12, 20, 1000}));
    EXPECT_EQ(levels->at(12).score, 5000);
    // Missing members are not bad ones: the empty entry for level 20 is kept and reads as zeros.
    EXPECT_EQ(levels->at(20).stars, 0);
    EXPECT_TRUE(log.containsPrefix("Server level '13'"));
    // Without a "levels" object there is no result at all, which differs from an object whose
    // entries were all dropped.
    EXPECT_FALSE(readServerLevels(R"({"error":0})"));
    EXPECT_FALSE(readServerLevels(R"({"levels":[]})"));
    EXPECT_FALSE(readServerLevels("garbage"));
}

TEST_F(UserDataSync, TheBestScoreAndStarsWinEachOnTheirOwnAndTheLowestTime) {
    save.SetLevelData(12, 95, 3, 4000);
    Json::Value document = localUserDocument(save, 110);
    // Local 95 s, 3 stars, 4000 points meets server 80 s, 2 stars, 5000 points. Each value is
    // chosen separately, giving 80 s, 3 stars and 5000, a mix neither side had.
    const SyncResult result = mergeServerLevels(document, {{12, {80.0, 2, 5000}}});
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.merged.at(12).score, 5000);
    EXPECT_EQ(result.merged.at(12).stars, 3);
    EXPECT_EQ(result.merged.at(12).time, 80.0);
    // The merge also writes into the document it was handed, so that same document can be sent
    // back to the server.
    EXPECT_EQ(document["levels"]["12"]["score"].asInt(), 5000);

    // Equal results with a lower time change the time only, which is no news to the player.
    Json::Value same = localUserDocument(save, 110);
    const SyncResult faster = mergeServerLevels(same, {{12, {70.0, 3, 4000}}});
    EXPECT_FALSE(faster.changed);
    EXPECT_EQ(faster.merged.at(12).time, 70.0);
}

TEST_F(UserDataSync, ALevelOnlyTheServerKnowsOpensTheNextAndItsBonusLevels) {
    save.SetLevelData(3, 50, 2, 1000);
    Json::Value document = localUserDocument(save, 110);
    const SyncResult result = mergeServerLevels(document, {{40, {120.0, 2, 3000}}});
    EXPECT_EQ(result.highestLevel, 40);
    EXPECT_EQ(result.merged.at(40).time, 0.0) << "the missing local time counts as 0 and is the smaller";
    applySyncResult(result);
    // Level 40 counts as finished, so 41 opens and 42 stays locked. The same level opens bonus
    // levels 1000 to 1003, but not 1004.
    EXPECT_FALSE(GameData.GetLevel(40).locked);
    EXPECT_EQ(GameData.GetLevel(40).score, 3000);
    EXPECT_FALSE(GameData.GetLevel(41).locked);
    EXPECT_TRUE(GameData.GetLevel(42).locked);
    for (int bonus = 1000; bonus <= 1003; ++bonus) {
        EXPECT_FALSE(GameData.GetLevel(bonus).locked) << bonus;
    }
    EXPECT_TRUE(GameData.GetLevel(1004).locked);
    EXPECT_EQ(GameData.highestUnlockedLevel, 41);
    EXPECT_TRUE(GameData.userDataUpdated);

    // A bonus level alone does not raise the highest level.
    Json::Value bonusOnly = localUserDocument(save, 110);
    // The document is read afresh from the save, where level 3 is still the highest: neither the
    // merge nor applySyncResult above stored level 40 there.
    EXPECT_EQ(mergeServerLevels(bonusOnly, {{1002, {10.0, 1, 100}}}).highestLevel, 3);
}

// A game server played by the test: its answers are set per script, its requests recorded.
class SyncWithServer : public UserDataSync {
protected:
    LocalHttpServer server{[this](const LocalHttpServer::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        // Cuts the script name out of the target: "/user-info.php?x=1" gives "user-info.php".
        // Without a '?' the count is huge and substr takes everything after the slash.
        const std::string script = request.target.substr(1, request.target.find('?') - 1);
        scripts.push_back(script);
        if (script == "user-update.php") {
            uploaded = request.body;
        }
        const auto found = answers.find(script);
        // A script without a set answer reports plain success, so a test sets just the answers it
        // is about.
        return LocalHttpServer::Reply{200, found == answers.end() ? R"({"error":0})" : found->second};
    }};
    OnlinePlayer player{server.url("/"), "abcdefgh", "a1", "Ann", "Smith"};
    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::vector<std::string> scripts;
    std::string uploaded;
};

TEST_F(SyncWithServer, AFirstSyncUploadsTheLocalResultsOverNothing) {
    save.SetLevelData(5, 60, 2, 1500);
    answers["user-data-hash.php"] = R"({"error":0})";
    // No result comes back although the upload took place, since nothing from the server was
    // merged. The script list shows that user-data.php is not asked when no hash is stored.
    EXPECT_FALSE(UpdateUserData(player, save, 110));
    EXPECT_EQ(scripts, (std::vector<std::string>{"user-info.php", "user-data-hash.php", "user-update.php"}));
    EXPECT_NE(uploaded.find(R"({"levels":{"5":{"score":1500,"stars":2,"time":60.0}}})"), std::string::npos);
}

TEST_F(SyncWithServer, AnUnreadableOrRefusedHashEndsTheSyncWithoutUploading) {
    for (const char* answer : {R"({"error":2})", "", "<html>", R"({"error":"0"})"}) {
        // The server object lives through all the cases, so the record must be emptied or the
        // second case would also see the first one's requests.
        scripts.clear();
        answers["user-data-hash.php"] = answer;
        EXPECT_FALSE(UpdateUserData(player, save, 110));
        EXPECT_EQ(scripts, (std::vector<std::string>{"user-info.php", "user-data-hash.php"})) << answer;
    }
}

TEST_F(SyncWithServer, MatchingHashesSendNothingMore) {
    save.SetLevelData(5, 60, 2, 1500);
    // The expected hash is built from the same text the sync would send, so the two sides agree
    // and neither download nor upload follows.
    answers["user-data-hash.php"] =
        R"({"error":0,"hash":")" + CCCrypto::MD5(userDocumentText(localUserDocument(save, 110))) + R"("})";
    EXPECT_FALSE(UpdateUserData(player, save, 110));
    EXPECT_EQ(scripts, (std::vector<std::string>{"user-info.php", "user-data-hash.php"}));
    EXPECT_TRUE(log.contains("user data matches server data."));
}

TEST_F(SyncWithServer, UnreadableServerDataIsNeitherMergedNorOverwritten) {
    answers["user-data-hash.php"] = R"({"error":0,"hash":"0123"})";
    answers["user-data.php"] = "<html>maintenance</html>";
    EXPECT_FALSE(UpdateUserData(player, save, 110));
    // The hash "0123" does not match, so the data is fetched, but user-update.php is missing from
    // the list: an error page must not lead to an upload that replaces results nobody could read.
    EXPECT_EQ(scripts, (std::vector<std::string>{"user-info.php", "user-data-hash.php", "user-data.php"}));
}

TEST_F(SyncWithServer, BetterServerResultsAreMergedStoredAndUploadedOverTheHashRead) {
    save.SetLevelData(12, 95, 3, 4000);
    answers["user-data-hash.php"] = R"({"error":0,"hash":"0123"})";
    answers["user-data.php"] = R"({"levels":{"12":{"score":5000,"stars":2,"time":80.0}}})";
    const auto result = UpdateUserData(player, save, 110);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->changed);
    double time = 0;
    int stars = 0, score = 0;
    // The merged values must have reached the save, not just the returned result. The outputs are
    // time, stars and score, in that order.
    ASSERT_TRUE(save.GetLevelData(12, time, stars, score));
    EXPECT_EQ(time, 80);
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(score, 5000);
    EXPECT_NE(uploaded.find("0123"), std::string::npos) << "the hash it replaces";
    // The upload carries the merged level, with the server's score and time and the local three
    // stars, not the local document as it was before.
    EXPECT_NE(uploaded.find(R"({"levels":{"12":{"score":5000,"stars":3,"time":80.0}}})"), std::string::npos);
}

}  // namespace
