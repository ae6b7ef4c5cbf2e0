// What the game checks and sends for a player with an account: the name rule, the codes as
// typed, the signed form of a request and the server's answers read.
#include "online/AccountRequests.h"

#include <gtest/gtest.h>

#include "online/AccountCodes.h"
#include "online/AccountSignature.h"
#include "online/DisplayName.h"
#include "online/FriendList.h"
#include "online/JsonText.h"

namespace {

// Spaces around the name are trimmed before the rule is applied, so "  Ada  " passes as "Ada" and
// "   " has nothing left to pass with. Length counts code points, not bytes: twenty of the
// two-byte Å fit, while the 21 characters of "twenty-one characters" do not.
TEST(DisplayName, FollowsTheRuleTheServerChecks) {
    struct Case {
        const char* typed;
        bool allowed;
    };
    // Letters of other scripts are allowed but an emoji is not, and "bad \xC3" ends in a UTF-8
    // lead byte without its second byte, so broken text is refused as well.
    const Case cases[] = {
        {"  Ada  ", true},
        {"Bo", true},
        {"Zoë O'Neil-Smith", true},
        {"Ли Мин", true},
        {"李小龍", true},
        {"R2 (the 2nd) & co!?", true},
        {"a", false},
        {"   ", false},
        {"twenty-one characters", false},
        {"abcdefghijklmnopqrst", true},  // 20
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", true},  // 20 code points, 40 bytes
        {"semi;colon", false},
        {"<script>", false},
        {"tab\there", false},
        {"smile \xF0\x9F\x98\x80", false},
        {"bad \xC3", false},
        {"at@home", false},
    };
    for (const Case& c : cases) {
        const std::string name = trimmedDisplayName(c.typed);
        // The problem text doubles as the verdict: empty means the name may be used, anything else
        // is the sentence for the player.
        EXPECT_EQ(displayNameProblem(name).empty(), c.allowed) << c.typed;
    }
    EXPECT_EQ(trimmedDisplayName("  Ada Lovelace "), "Ada Lovelace");
    EXPECT_EQ(displayNameProblem("a"), "Your name needs at least 2 characters.");
}

// Whatever the typing, an accepted code comes back in one form, capitals with the dash after the
// fourth character. A dash elsewhere is refused even when the eight characters are right, as
// "K7Q-X3MNP" shows.
TEST(AccountCodes, ReadAsTypedInAnyCaseWithOrWithoutTheDash) {
    struct Case {
        const char* typed;
        const char* read;  // "" when it is not a code
    };
    const Case cases[] = {
        {"K7QX-3MNP", "K7QX-3MNP"},
        {"k7qx3mnp", "K7QX-3MNP"},
        {" k7qx 3mnp ", "K7QX-3MNP"},
        {"K7QX-3MN", ""},
        {"K7QX-3MNPQ", ""},
        {"K7Q-X3MNP", ""},
        {"K0QX-3MNP", ""},  // 0, O, 1, I and L are never in a code
        {"KOQX-3MNP", ""},
        {"K1QX-3MNP", ""},
        {"KIQX-3MNP", ""},
        {"klqx-3mnp", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // value_or("") turns "no code" into the empty string, so one column of the table serves
        // both outcomes.
        EXPECT_EQ(readAccountCode(c.typed).value_or(""), c.read) << c.typed;
    }
}

TEST(AccountForm, IsSignedWithTheSecretOverEveryFieldWithAFreshNonce) {
    OnlinePlayer player;
    player.id = "123456789012345";
    player.credential = "7";
    player.secret = std::string(64, 'a');
    player.requestKey = "shared";
    // The old "key" goes in on purpose, to show that the form drops it rather than signing it or
    // passing it on.
    const FormFields form =
        accountForm(player, "GET", "user-data.php", {{"id", player.id}, {"key", "old"}}, "1700000000");
    EXPECT_EQ(form.count("key"), 0u) << "the shared key has no part in the account form";
    EXPECT_EQ(form.at("player_id"), player.id);
    EXPECT_EQ(form.at("credential"), "7");
    EXPECT_EQ(form.at("time"), "1700000000");
    EXPECT_EQ(form.at("nonce").size(), 32u);
    EXPECT_EQ(form.at("nonce").find_first_not_of("0123456789abcdef"), std::string::npos);
    // The finished form already holds "sig", yet signing it again gives the same value, because
    // the signing text leaves that field out.
    EXPECT_EQ(form.at("sig"), accountSignature(player.secret, "GET", "user-data.php", form));

    // Player, method, page and time are the same as before, so a nonce derived from the clock or
    // the fields would repeat here and fail.
    const FormFields again = accountForm(player, "GET", "user-data.php", {{"id", player.id}}, "1700000000");
    EXPECT_NE(again.at("nonce"), form.at("nonce"));
    // One digit of the id changes while the old signature stays; below, only the method changes.
    // Either must give another signature.
    FormFields changed = form;
    changed["id"] = "123456789012346";
    EXPECT_NE(accountSignature(player.secret, "GET", "user-data.php", changed), form.at("sig"));
    EXPECT_NE(accountSignature(player.secret, "POST", "user-data.php", form), form.at("sig"));
}

TEST(AccountAnswers, AnAccountNeedsItsIdCredentialSecretAndCode) {
    // The parse result is dereferenced unchecked, so the texts given to this helper must be valid
    // JSON; broken text is tried through answerError instead.
    const auto read = [](const char* text) { return readAccountAnswer(*JsonText::parse(text)); };
    // The credential arrives as a JSON number and is kept as text, 42 becoming "42".
    const auto account = read(
        R"({"error":0,"player_id":"123456789012345","credential":42,"secret":"ff","friend_code":"K7QX-3MNP","name":"Ada"})");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->credential, "42");
    EXPECT_EQ(account->name, "Ada");
    EXPECT_FALSE(read(R"({"error":6})"));
    // This id holds a letter; the next answer lacks the secret, and the last is an array with no
    // fields to look up.
    EXPECT_FALSE(read(R"({"error":0,"player_id":"12x","credential":1,"secret":"ff","friend_code":"K"})"));
    EXPECT_FALSE(read(R"({"error":0,"player_id":"1","credential":1,"friend_code":"K"})"));
    EXPECT_FALSE(read(R"([0])"));

    EXPECT_EQ(answerError(R"({"error":7})"), 7);
    EXPECT_FALSE(answerError("<html>"));
    EXPECT_NE(accountProblem(6, "link code").find("expired"), std::string::npos);
    // No error number at all stands for an answer that never came or could not be read, which gets
    // its own sentence.
    EXPECT_NE(accountProblem(std::nullopt).find("cannot be reached"), std::string::npos);
}

TEST(AccountAnswers, TheFriendListKeepsOnlyPlayers) {
    // Bad entries are dropped one by one: Eve's id is not a number and Cy has none, but Bob stays.
    // An "outgoing" that is not an array counts as an empty list and does not spoil the rest.
    const auto lists = readFriendList(*JsonText::parse(
        R"({"error":0,"friends":[{"id":"111111111111111","name":"Bob"},{"id":"x","name":"Eve"},{"name":"Cy"}],)"
        R"("incoming":[{"id":"222222222222222","name":"Di"}],"outgoing":"none"})"));
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->friends.size(), 1u);
    EXPECT_EQ(lists->friends[0].firstName, "Bob");
    EXPECT_EQ(lists->friends[0].lastName, "");
    ASSERT_EQ(lists->incoming.size(), 1u);
    EXPECT_TRUE(lists->outgoing.empty());
    // An error answer gives no lists at all, which keeps a failed request distinct from a player
    // without friends.
    EXPECT_FALSE(readFriendList(*JsonText::parse(R"({"error":2})")));
}

}  // namespace
