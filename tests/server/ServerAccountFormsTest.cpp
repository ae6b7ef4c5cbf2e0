// The cloud save, notification and token scripts in the account form: a player acts only as
// themself, a captured request cannot be replayed or reshaped, and the request key acts for no
// account's player (for nobody at all with --accounts-only).
#include <fstream>

#include "AccountRequests.h"
#include "online/RequestSignature.h"
#include "online/SocialAnswers.h"

namespace {

// Both documents describe the same level with different results, so a body read back shows which
// write won. The closing newline is part of the bytes that are hashed and compared.
const std::string kFirst = "{\"levels\":{\"1\":{\"score\":100,\"stars\":1,\"time\":20.0}}}\n";
const std::string kSecond = "{\"levels\":{\"1\":{\"score\":900,\"stars\":3,\"time\":18.0}}}\n";

class ServerAccountForms : public AccountFixture {
protected:
    // The current hash names the document the sender believes the server holds; it is empty when
    // nothing has been saved yet. The data's own hash is derived here, so the two cannot disagree.
    Fields update(const std::string& id, const std::string& data, const std::string& current) {
        return {{"id", id},
                {"level", "1"},
                {"data", data},
                {"data_hash", CCCrypto::MD5(data)},
                {"current_data_hash", current}};
    }
    /// The request key's user-update, as any copy of the game could sign it.
    ServerAnswer sharedKeyUpdate(const std::string& id, const std::string& data, const std::string& current) {
        // The key signs the id, the level, the data's hash and the time, in that order; the
        // current hash is sent without being covered. The time is read once, because the signed
        // text and the field must be the same.
        Fields fields = update(id, data, current);
        const std::string time = now();
        fields["time"] = time;
        fields["key"] =
            requestSignature({id, "1", CCCrypto::MD5(data), time}, GameServerProcess::kRequestKey);
        return post("user-update.php", fields);
    }
    // The name of the id field is a parameter because the scripts differ: the save scripts take
    // "id" and the notification list takes "to".
    ServerAnswer sharedKeyGet(const std::string& script, const std::string& idName, const std::string& id) {
        const HttpResponse response = HttpClient::perform(HttpRequest::get(signedGet(script, idName, id)));
        return {response.succeeded, response.responseCode, response.body};
    }
    /// A token request of the account form to the recipients, as the game sends it (GET).
    ServerAnswer askTokens(const DeviceAccount& from, const std::vector<std::string>& to) {
        Fields fields = {{"from", from.playerId}, {"type", "tokenRequest"}};
        // Every recipient gets an indexed field, to[0], to[1] and so on, so the account signature
        // covers each one under its own name.
        for (size_t i = 0; i < to.size(); ++i) {
            fields["to[" + std::to_string(i) + "]"] = to[i];
        }
        return accountGet(from, "insert-notification.php", fields);
    }
    // The order matters: the first player asks with the other's code, and only then can the second
    // accept. A failed ASSERT leaves this helper but not the test that called it.
    void makeFriends(const DeviceAccount& a, const DeviceAccount& b) {
        ASSERT_EQ(errorOf(accountPost(a, "friend-add.php", {{"code", b.friendCode}})), 0);
        ASSERT_EQ(errorOf(accountPost(b, "friend-accept.php", {{"friend_id", a.playerId}})), 0);
    }
};

TEST_P(ServerAccountForms, AnotherPlayersDocumentCannotBeReadOrWritten) {
    const DeviceAccount ann = create("Ann");
    const DeviceAccount bob = create("Bob");
    // The current hash is empty because Ann has no document yet. This write gives the refusals
    // below something to protect.
    ASSERT_EQ(errorOf(accountPost(ann, "user-update.php", update(ann.playerId, kFirst, ""))), 0);
    EXPECT_EQ(
        parsedJson(accountGet(ann, "user-data-hash.php", {{"id", ann.playerId}}).body)["hash"].asString(),
        CCCrypto::MD5(kFirst));

    // The requests are sent while the table is being built, from top to bottom, before the first
    // check runs. Error 9 answers a request that is properly signed but reaches for another
    // player's data; error 2 answers one whose signature is not accepted for that player, which is
    // what the request key gets once the player has an account.
    const struct {
        const char* what;
        ServerAnswer answer;
        int error;
    } refused[] = {
        {"another's hash", accountGet(bob, "user-data-hash.php", {{"id", ann.playerId}}), 9},
        {"another's document", accountGet(bob, "user-data.php", {{"id", ann.playerId}}), 9},
        {"writing another's document",
         accountPost(bob, "user-update.php", update(ann.playerId, kSecond, CCCrypto::MD5(kFirst))), 9},
        {"the request key reading", sharedKeyGet("user-data.php", "id", ann.playerId), 2},
        {"the request key reading the hash", sharedKeyGet("user-data-hash.php", "id", ann.playerId), 2},
        {"the request key writing", sharedKeyUpdate(ann.playerId, kSecond, CCCrypto::MD5(kFirst)), 2},
        {"the request key renaming",
         post("user-info.php",
              {{"id", ann.playerId},
               {"first_name", "Eve"},
               {"last_name", ""},
               {"time", now()},
               {"key", requestSignature({ann.playerId, "Eve", "", now()}, GameServerProcess::kRequestKey)}}),
         2},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(r.answer.status, 403) << r.what;
        EXPECT_EQ(errorOf(r.answer), r.error) << r.what << ": " << r.answer.body;
    }
    // A refusal must also leave nothing behind, so the document and the name are read back:
    // neither the second document nor "Eve" was stored.
    EXPECT_EQ(accountGet(ann, "user-data.php", {{"id", ann.playerId}}).body, kFirst);
    EXPECT_EQ(rows("SELECT first_name FROM player WHERE login = '" + ann.playerId + "'"),
              std::vector<std::string>{"Ann"});
    // Players without an account keep the request key's forms, as the game has always sent them.
    EXPECT_EQ(errorOf(sharedKeyUpdate("1234", kFirst, "")), 0);
    EXPECT_EQ(sharedKeyGet("user-data.php", "id", "1234").body, kFirst);
}

TEST_P(ServerAccountForms, ACapturedUpdateCannotRollTheDocumentBack) {
    const DeviceAccount ann = create("Ann");
    // The signed fields are kept so that the very same request, nonce and signature included, can
    // be sent again later.
    const Fields first = signedFields(ann, "POST", "user-update.php", update(ann.playerId, kFirst, ""));
    ASSERT_EQ(errorOf(post("user-update.php", first)), 0);
    ASSERT_EQ(
        errorOf(accountPost(ann, "user-update.php", update(ann.playerId, kSecond, CCCrypto::MD5(kFirst)))),
        0);

    // The first sending used up the nonce, so the repeat gets error 10 although its signature
    // still matches.
    const ServerAnswer replayed = post("user-update.php", first);
    EXPECT_EQ(replayed.status, 403);
    EXPECT_EQ(errorOf(replayed), 10);
    // This copy names the hash of the document now stored, so it would pass as an up-to-date write
    // if the signature were not checked. The old nonce is spent, and a new one keeps the answer
    // from being error 10 again.
    Fields rehashed = first;
    rehashed["current_data_hash"] = CCCrypto::MD5(kSecond);
    rehashed["nonce"] = nonce();
    const ServerAnswer reshaped = post("user-update.php", rehashed);
    EXPECT_EQ(reshaped.status, 403);
    EXPECT_EQ(errorOf(reshaped), 2) << "the current hash is signed";
    EXPECT_EQ(accountGet(ann, "user-data.php", {{"id", ann.playerId}}).body, kSecond);
}

TEST_P(ServerAccountForms, RecipientsCannotBeRegroupedUnderOneSignature) {
    const DeviceAccount ann = create("Ann");
    // The two groupings join to the same text: "p2" with "p3" and "p" with "2p3" both give "p2p3".
    // A signature made over the bare values run together could not tell them apart.
    Fields fields =
        signedFields(ann, "GET", "insert-notification.php",
                     {{"from", ann.playerId}, {"type", "tokenRequest"}, {"to[0]", "p2"}, {"to[1]", "p3"}});
    // Error 9 rather than 2 shows that the signature itself was accepted, so the refusal of the
    // regrouped request below comes from the change.
    EXPECT_EQ(errorOf(get("insert-notification.php", fields)), 9) << "signed, but not to friends";
    fields["to[0]"] = "p";
    fields["to[1]"] = "2p3";
    fields["nonce"] = nonce();
    const ServerAnswer regrouped = get("insert-notification.php", fields);
    EXPECT_EQ(regrouped.status, 403);
    EXPECT_EQ(errorOf(regrouped), 2);
    EXPECT_TRUE(rows("SELECT to_login FROM notification").empty());
}

TEST_P(ServerAccountForms, TokenRequestsGoToFriendsOnlyAndAreLimitedPerPlayer) {
    const DeviceAccount ann = create("Ann");
    const DeviceAccount bob = create("Bob");
    const DeviceAccount cid = create("Cid");
    // Cid stays outside the friendship, to serve as the recipient and the reader who must be
    // refused.
    makeFriends(ann, bob);

    // One recipient who is not a friend refuses the whole request: Bob gets nothing from it, which
    // the count of one notification further down confirms.
    EXPECT_EQ(errorOf(askTokens(ann, {bob.playerId, cid.playerId})), 9) << "Cid is not Ann's friend";
    EXPECT_EQ(
        errorOf(accountGet(ann, "insert-notification.php",
                           {{"from", bob.playerId}, {"type", "tokenRequest"}, {"to[0]", ann.playerId}})),
        9)
        << "in another's name";
    // The same request to a real friend, signed with the request key, fails because the sender has
    // an account.
    const std::string sharedKeyAsk = tokenRequestUrl(server->url(), ann.playerId, "tokenRequest",
                                                     {bob.playerId}, now(), GameServerProcess::kRequestKey);
    EXPECT_EQ(parsedJson(getData(sharedKeyAsk))["error"].asInt(), 2);
    EXPECT_EQ(errorOf(askTokens(ann, {bob.playerId})), 0);

    const Json::Value list =
        parsedJson(accountGet(bob, "notification-list.php", {{"to", bob.playerId}}).body);
    ASSERT_EQ(list["notifications"].size(), 1u);
    // The notifications form an object keyed by name, not an array, so the only entry is reached
    // through its first member name.
    const Json::Value asked = list["notifications"][list["notifications"].getMemberNames()[0]];
    EXPECT_EQ(asked["login"].asString(), ann.playerId);
    EXPECT_EQ(asked["first_name"].asString(), "Ann");
    EXPECT_EQ(accountGet(cid, "notification-list.php", {{"to", bob.playerId}}).status, 403);
    EXPECT_EQ(sharedKeyGet("notification-list.php", "to", bob.playerId).status, 403);

    // The accept message is urlencoded, as the game sends it.
    const std::string data = CCCrypto::encodeBase64(
        "[{\"from_id\":" + std::to_string(asked["from_id"].asInt64()) + ",\"type\":\"tokenRequest\"}]\n");
    // The fields are signed as plain values and urlencoded only afterwards. Signing the encoded
    // text would give another signature for values such as base64, whose "+", "/" and "=" change
    // in encoding.
    const Fields accept =
        signedFields(bob, "POST", "notification-accept.php", {{"to", bob.playerId}, {"data", data}});
    const HttpResponse accepted = HttpClient::perform(HttpRequest::post(
        server->url() + "notification-accept.php", queryString({accept.begin(), accept.end()})));
    EXPECT_EQ(accepted.responseCode, 200) << accepted.body;
    const Json::Value gifts =
        parsedJson(accountGet(ann, "notification-list.php", {{"to", ann.playerId}}).body);
    // Accepting turns the request around: the player who asked now finds a gift in their own list.
    ASSERT_EQ(gifts["notifications"].size(), 1u);
    EXPECT_EQ(gifts["notifications"][gifts["notifications"].getMemberNames()[0]]["type"].asString(),
              "tokenSent");

    // Counting starts at 2 because Ann's accepted request above was the first. These 49 bring her
    // to 50, and the next one is refused with 429. Her refused attempts earlier did not count, or
    // the limit would have been reached inside this loop.
    for (int request = 2; request <= 50; ++request) {
        ASSERT_EQ(errorOf(askTokens(ann, {bob.playerId})), 0) << "request " << request;
    }
    const ServerAnswer tooMany = askTokens(ann, {bob.playerId});
    EXPECT_EQ(tooMany.status, 429);
    EXPECT_EQ(errorOf(tooMany), 7);
    EXPECT_EQ(errorOf(askTokens(bob, {ann.playerId})), 0) << "the limit is each player's own";
}

TEST_P(ServerAccountForms, AccountsOnlyRefusesTheRequestKeysForms) {
    // Through a configuration file, as the service is run: the line names the option alone.
    const std::string config = dir.path() + "accounts-only.conf";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the server reads it.
    std::ofstream(config) << "# every player has an account\naccounts-only\n";
    // The new server takes the place of the fixture's own, so every helper that reads
    // server->url() now talks to the one with the option set.
    server = startServer({"--config", config});
    ASSERT_TRUE(server->ok()) << server->failure();
    const std::string time = now();
    const std::string accept = CCCrypto::encodeBase64("[]\n");
    // Player 1234 has no account, and each request carries a key made for its own fields. Without
    // the option such a player may use these forms, so error 2 here comes from the option alone.
    const struct {
        const char* script;
        ServerAnswer answer;
    } refused[] = {
        {"user-data-hash.php", sharedKeyGet("user-data-hash.php", "id", "1234")},
        {"user-data.php", sharedKeyGet("user-data.php", "id", "1234")},
        {"user-update.php", sharedKeyUpdate("1234", kFirst, "")},
        {"notification-list.php", sharedKeyGet("notification-list.php", "to", "1234")},
        {"insert-notification.php",
         get("insert-notification.php", {{"from", "1234"},
                                         {"type", "tokenRequest"},
                                         {"to[0]", "B2"},
                                         {"time", time},
                                         {"key", requestSignature({"1234", "tokenRequest", "B2", time},
                                                                  GameServerProcess::kRequestKey)}})},
        {"notification-accept.php",
         post("notification-accept.php",
              {{"to", "1234"},
               {"data", accept},
               {"time", time},
               {"key", requestSignature({"1234", accept, time}, GameServerProcess::kRequestKey)}})},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(r.answer.status, 403) << r.script;
        EXPECT_EQ(errorOf(r.answer), 2) << r.script << ": " << r.answer.body;
    }
    // The refusal comes before anything is stored: not even a bare player row was made for 1234.
    EXPECT_TRUE(rows("SELECT login FROM player").empty());

    // The option leaves accounts alone: creating one, then saving and reading with its signature,
    // works as before.
    const DeviceAccount ann = create("Ann");
    EXPECT_EQ(errorOf(accountPost(ann, "user-update.php", update(ann.playerId, kFirst, ""))), 0);
    EXPECT_EQ(accountGet(ann, "user-data.php", {{"id", ann.playerId}}).body, kFirst);
    EXPECT_TRUE(postData(server->url() + "insert-test-device.php", {{"device_id", "d1"}}))
        << "the unsigned uploads stay open";
}

// Every test of the suite runs once on each storage, so an expectation has to hold for both.
INSTANTIATE_TEST_SUITE_P(Storage, ServerAccountForms, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
