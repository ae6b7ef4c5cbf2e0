// What the game reads from the social network and the game server about friends' messages, and
// what it sends back.
#include <gtest/gtest.h>

#include "FakeHostActivity.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "online/CCCrypto.h"
#include "online/MessageListLayer.h"
#include "online/NotificationAccept.h"
#include "online/Notifications.h"
#include "online/RequestSignature.h"
#include "online/SocialAnswers.h"
#include "state/CGameData.h"

namespace {

// The result is empty when the text is not JSON or its top level is not an object. A member of the
// wrong type is left unset instead of spoiling the record: last_name 7 is neither turned into "7"
// nor a reason to lose the id and first name.
TEST(SocialAnswers, MeNeedsAnObjectAndTakesOnlyStrings) {
    EXPECT_FALSE(readMeRecord("not json"));
    EXPECT_FALSE(readMeRecord("[1]"));
    const auto me = readMeRecord(R"({"id":"a1","first_name":"Ann","last_name":7})");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->id, "a1");
    EXPECT_EQ(me->firstName, "Ann");
    EXPECT_FALSE(me->lastName);
}

TEST(SocialAnswers, TheDialogsRecipientsAreItsStringsInOrder) {
    // The number 17 is dropped and the strings after it move up, so "c3" becomes the second
    // recipient, not the third.
    const auto answer = readDialogAnswer(R"({"request":"9","to":["b2",17,"c3"]})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->recipients, (std::vector<std::string>{"b2", "c3"}));
    EXPECT_EQ(answer->errorMessage, "");
    EXPECT_EQ(readDialogAnswer(R"({"error_message":"cancelled"})")->errorMessage, "cancelled");
    // A bare string is not taken as a list of one. The answer is still valid, it just names
    // nobody, whereas text that is not JSON gives no answer at all.
    EXPECT_TRUE(readDialogAnswer(R"({"to":"b2"})")->recipients.empty());
    EXPECT_FALSE(readDialogAnswer("{"));
}

TEST(SocialAnswers, ATokenRequestIsSignedAndEncoded) {
    // Two ids and a skipped number give to[0] and to[1]; values are encoded, the key is over raw values.
    const auto recipients = readDialogAnswer(R"({"to":["b 2",5,"c&3"]})")->recipients;
    const std::string url =
        tokenRequestUrl("http://host/", "a+1", "tokenRequest", recipients, "1700000000", "abcdefgh");
    // The signed text is sender, type, each recipient, time and secret joined without separators.
    // The names to[0] and to[1] are not part of it, and "b 2" goes in with its space, not as
    // b%202.
    const std::string key = CCCrypto::MD5("a+1tokenRequestb 2c&31700000000abcdefgh");
    // Encoding covers the parameter names too: to[0] is sent as to%5B0%5D. A space becomes %20,
    // not a plus sign.
    EXPECT_EQ(
        url,
        "http://host/insert-notification.php?from=a%2B1&type=tokenRequest&to%5B0%5D=b%202&to%5B1%5D=c%263"
        "&time=1700000000&key=" +
            key);
}

TEST(Notifications, TheListIsTakenOnlyFromASuccessfulAnswer) {
    LogCapture log;
    // An empty result means the answer failed, which callers must tell apart from a successful
    // answer with an empty list. The error has to be the integer 0, so "0" as a string fails like
    // the code 2 does.
    EXPECT_FALSE(readNotificationList(""));
    EXPECT_FALSE(readNotificationList(R"({"error":"0"})"));
    EXPECT_TRUE(log.contains("bad response data!"));
    EXPECT_FALSE(readNotificationList(R"({"error":2})"));
    EXPECT_FALSE(readNotificationList(R"({"error":0,"notifications":"x"})"));
    // An empty array and a missing member both count as success with nothing waiting.
    EXPECT_EQ(readNotificationList(R"({"error":0,"notifications":[]})")->size(), 0u);
    EXPECT_EQ(readNotificationList(R"({"error":0})")->size(), 0u);

    // Wrongly typed members read as their defaults; an entry that is not an object is left out.
    const auto list = readNotificationList(
        R"({"error":0,"notifications":{"002":{"from_id":"7","login":"b2","type":"tokenSent"},"001":{"from_id":4,)"
        R"("login":"c3","type":"tokenRequest","first_name":"Cy"},"003":5}})");
    ASSERT_TRUE(list);
    const auto entries = notificationEntries(*list);
    ASSERT_EQ(entries.size(), 2u);
    // Entries come out in key order, not in the order of the text: "002" was sent first but
    // follows "001". Entry "003" is the number 5, so two remain.
    EXPECT_EQ(entries[0].key, "001");
    EXPECT_EQ(entries[0].fromId, 4);
    EXPECT_EQ(entries[0].firstName, "Cy");
    // The server sent from_id as the string "7", which is not converted and reads as 0.
    EXPECT_EQ(entries[1].fromId, 0);
    EXPECT_EQ(entries[1].firstName, "");
}

TEST(Notifications, RowsSayWhoAskedOrGave) {
    struct Case {
        const char* type;
        const char* firstName;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"tokenRequest", "Ann", "Send a token!", "Help out Ann by sending a token"},
        {"tokenSent", "Ann", "You got a token!", "Ann sent you a token"},
        {"tokenSent", "", "You got a token!", "A friend sent you a token"},
        {"tokenRequest", "", "Send a token!", "Help out a friend by sending a token"},
    };
    for (const Case& c : cases) {
        // The fields are key, sender id, login, type and first name. The login "a1" appears in no
        // expected text: without a first name the row says "a friend".
        const auto row = MessageListLayer::rowFor({"k", 1, "a1", c.type, c.firstName});
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.text, c.text);
    }
}

TEST(NotificationAccept, TheMessageIsBase64OfTheTickedEntriesAndSignedOverIt) {
    LogCapture quiet;
    const std::vector<NotificationEntry> entries = {{"001", 4, "c3", "tokenRequest", "Cy"},
                                                    {"002", 7, "b2", "tokenSent", "Bob"}};
    const std::string data = acceptData(entries);
    // Just from_id and type travel to the server; key, login and first name stay behind. The line
    // feed that ends the JSON text is encoded with it, so it belongs to the signed data.
    EXPECT_EQ(
        CCCrypto::decodeBase64(data),
        std::string(R"([{"from_id":4,"type":"tokenRequest"},{"from_id":7,"type":"tokenSent"}])") + "\n");
    const OnlinePlayer player{"http://host/", "abcdefgh", "a1", "Ann", "Smith"};
    const std::string body = acceptBody(player, data, "1700000000");
    std::string encoded = data;
    // Percent-encodes the three Base64 characters that need it. After each replacement the search
    // resumes at the inserted '%', which is not in the searched set, so the loop moves on and
    // ends.
    for (size_t at = 0; (at = encoded.find_first_of("+/=", at)) != std::string::npos;) {
        const char c = encoded[at];
        encoded.replace(at, 1, c == '+' ? "%2B" : c == '/' ? "%2F" : "%3D");
    }
    // The signature is taken over the Base64 text before percent-encoding, in the order recipient,
    // data, time.
    EXPECT_EQ(body, "to=a1&data=" + encoded +
                        "&time=1700000000&key=" + requestSignature({"a1", data, "1700000000"}, "abcdefgh"));
}

TEST(NotificationAccept, OnlyAnIntegerZeroErrorIsAnAcceptance) {
    LogCapture quiet;
    EXPECT_EQ(readAcceptAnswer(R"({"error":0})"), AcceptOutcome::Accepted);
    EXPECT_EQ(readAcceptAnswer(R"({"error":4})"), AcceptOutcome::Refused);
    EXPECT_EQ(readAcceptAnswer(R"({"error":"0"})"), AcceptOutcome::Refused);
    EXPECT_EQ(readAcceptAnswer("<html>"), AcceptOutcome::Refused);
}

TEST(NotificationAccept, AGiftAndARequestAcceptedGiveOneTokenAndLeaveTheList) {
    LogCapture quiet;
    TempDir dir;
    FakeHostActivity host(dir.path());
    GameData.database->Init();
    // GameData is global, so the test sets the token count and the list it relies on itself.
    GameData.tokens = 2;
    GameData.notifications = *readNotificationList(
        R"({"error":0,"notifications":{"001":{"from_id":4,"type":"tokenRequest"},"002":{"from_id":7,"type":"tokenSent"},)"
        R"("003":{"from_id":8,"type":"tokenSent"}}})");
    // Taken before the list is replaced below: entries[0] is the request "001" and entries[1] the
    // gift "002".
    const auto entries = notificationEntries(GameData.notifications);
    // A download that came in meanwhile reordered the list: the accepted entries are found by key.
    GameData.notifications = *readNotificationList(
        R"({"error":0,"notifications":{"000":{"from_id":9,"type":"tokenSent"},"001":{"from_id":4,"type":"tokenRequest"},)"
        R"("002":{"from_id":7,"type":"tokenSent"},"003":{"from_id":8,"type":"tokenSent"}}})");
    applyAcceptedEntries({entries[0], entries[1]});
    // Just the gift adds a token, so 2 becomes 3; accepting the request gives the player nothing.
    EXPECT_EQ(GameData.tokens, 3);
    // Removal by position would have taken "000" and "001" from the new list and left the accepted
    // "002" to be collected again.
    EXPECT_EQ(GameData.notifications.getMemberNames(), (std::vector<std::string>{"000", "003"}));
}

}  // namespace
