// Every script of the game server through HTTP, on both storages, with the game's own request
// primitives and signatures.
#include <json/reader.h>

#include <memory>

#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/CCCrypto.h"
#include "online/ServerRequests.h"
#include "online/SocialAnswers.h"

namespace {

Json::Value parsed(const std::string& text) {
    Json::Value root;
    std::string errors;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

int errorOf(const std::string& body) {
    return parsed(body).get("error", -1).asInt();
}

const std::string kDocument = R"({"levels":{"12":{"score":5000,"stars":2,"time":80.0}}})"
                              "\n";

class ServerScripts : public ServerFixture {
protected:
    std::map<std::string, std::string> userUpdate(const std::string& id, const std::string& data,
                                                  const std::string& currentHash,
                                                  const std::string& time = now()) {
        const std::string hash = CCCrypto::MD5(data);
        return {{"current_data_hash", currentHash},
                {"data", data},
                {"data_hash", hash},
                {"id", id},
                {"key", requestSignature({id, "12", hash, time}, GameServerProcess::kRequestKey)},
                {"level", "12"},
                {"time", time}};
    }
    std::map<std::string, std::string> userInfo(const std::string& id, const std::string& first,
                                                const std::string& time = now()) {
        return {{"first_name", first},
                {"id", id},
                {"key", requestSignature({id, first, "Smith", time}, GameServerProcess::kRequestKey)},
                {"last_name", "Smith"},
                {"time", time}};
    }
    /// The notification-accept body the game sends (urlencoded), accepting one entry.
    ServerAnswer accept(const std::string& to, int64_t fromId, const std::string& type) {
        return acceptMessage(to,
                             "[{\"from_id\":" + std::to_string(fromId) + ",\"type\":\"" + type + "\"}]\n");
    }
    /// A notification-accept body carrying any JSON text, signed.
    ServerAnswer acceptMessage(const std::string& to, const std::string& json) {
        const std::string data = CCCrypto::encodeBase64(json);
        const std::string time = now();
        const std::string key = requestSignature({to, data, time}, GameServerProcess::kRequestKey);
        const HttpResponse response = HttpClient::perform(
            HttpRequest::post(server->url() + "notification-accept.php",
                              queryString({{"to", to}, {"data", data}, {"time", time}, {"key", key}})));
        return {response.succeeded, response.responseCode, response.body};
    }
};

TEST_P(ServerScripts, TheInsertScriptsStoreTheirRowsAfterCommit) {
    const std::string url = server->url();
    EXPECT_TRUE(postData(url + "insert-event.php", {{"data", "{\"number\":\"12\"}\n"},
                                                    {"device_id", "d1"},
                                                    {"time", "1700000000"},
                                                    {"type", "level failed"},
                                                    {"version", "1.0"}}));
    EXPECT_TRUE(postData(url + "insert-level-stat.php", {{"attempts", "3"},
                                                         {"device_id", "d1"},
                                                         {"number", "12"},
                                                         {"score", "1500"},
                                                         {"stars", "2"},
                                                         {"time", "95.500000"},
                                                         {"version", "1.0"},
                                                         {"wins", "1"}}));
    EXPECT_TRUE(postData(url + "insert-test-device.php", {{"device_id", "d1"}}));
    EXPECT_TRUE(postData(url + "insert-test-device.php", {{"device_id", "d1"}}));

    EXPECT_EQ(rows("SELECT device_id, version, time, type, data FROM event"),
              std::vector<std::string>{"d1|1.0|1700000000|level failed|{\"number\":\"12\"}\n"});
    EXPECT_EQ(rows("SELECT number, stars, score, attempts, wins, device_id FROM level_stat"),
              std::vector<std::string>{"12|2|1500|3|1|d1"});
    EXPECT_EQ(rows("SELECT device_id FROM test_device"), std::vector<std::string>{"d1"});
}

// An upload whose answer was lost comes again: the same device, time, type and data is one event.
TEST_P(ServerScripts, AnEventSentAgainIsStoredOnce) {
    const std::map<std::string, std::string> event = {{"data", "{\"number\":\"12\"}\n"},
                                                      {"device_id", "d1"},
                                                      {"time", "1700000000"},
                                                      {"type", "level failed"},
                                                      {"version", "1.0"}};
    std::map<std::string, std::string> anotherLevel = event;
    anotherLevel["data"] = "{\"number\":\"13\"}\n";
    for (const auto& fields : {event, event, anotherLevel, event}) {
        EXPECT_TRUE(postData(server->url() + "insert-event.php", fields));
    }
    EXPECT_EQ(rows("SELECT data FROM event ORDER BY id"),
              (std::vector<std::string>{"{\"number\":\"12\"}\n", "{\"number\":\"13\"}\n"}));
}

TEST_P(ServerScripts, UserDataIsStoredByCompareAndSetAndReturnedByteForByte) {
    const std::string url = server->url();
    EXPECT_TRUE(postData(url + "user-info.php", userInfo("1234", "Ann")));
    EXPECT_EQ(getData(signedGet("user-data-hash.php", "id", "1234")), R"({"error":0})");

    EXPECT_TRUE(postData(url + "user-update.php", userUpdate("1234", kDocument, "")));
    EXPECT_EQ(parsed(getData(signedGet("user-data-hash.php", "id", "1234")))["hash"].asString(),
              CCCrypto::MD5(kDocument));
    EXPECT_EQ(getData(signedGet("user-data.php", "id", "1234")), kDocument);

    // A device that read the old hash (here: none) loses to the one that wrote first.
    const ServerAnswer stale = postForm(url + "user-update.php", userUpdate("1234", "{}\n", ""));
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(errorOf(stale.body), 4);
    EXPECT_TRUE(postData(url + "user-update.php", userUpdate("1234", "{}\n", CCCrypto::MD5(kDocument))));
    EXPECT_EQ(getData(signedGet("user-data.php", "id", "1234")), "{}\n");
}

TEST_P(ServerScripts, ATokenRequestIsListedAcceptedAndAnsweredWithAToken) {
    const std::string url = server->url();
    ASSERT_TRUE(postData(url + "user-info.php", userInfo("A1", "Ann")));
    EXPECT_EQ(errorOf(getData(
                  tokenRequestUrl(url, "A1", "tokenRequest", {"B2"}, now(), GameServerProcess::kRequestKey))),
              0);

    const Json::Value listForB = parsed(getData(signedGet("notification-list.php", "to", "B2")));
    ASSERT_EQ(listForB["error"].asInt(), 0);
    ASSERT_EQ(listForB["notifications"].size(), 1u);
    const Json::Value entry = listForB["notifications"][listForB["notifications"].getMemberNames()[0]];
    EXPECT_EQ(entry["login"].asString(), "A1");
    EXPECT_EQ(entry["type"].asString(), "tokenRequest");
    EXPECT_EQ(entry["first_name"].asString(), "Ann");
    ASSERT_TRUE(entry["from_id"].isInt());

    EXPECT_TRUE(accept("B2", entry["from_id"].asInt64(), "tokenRequest").accepted());
    EXPECT_EQ(parsed(getData(signedGet("notification-list.php", "to", "B2")))["notifications"].size(), 0u);
    const Json::Value listForA = parsed(getData(signedGet("notification-list.php", "to", "A1")));
    ASSERT_EQ(listForA["notifications"].size(), 1u);
    const Json::Value gift = listForA["notifications"][listForA["notifications"].getMemberNames()[0]];
    EXPECT_EQ(gift["login"].asString(), "B2");
    EXPECT_EQ(gift["type"].asString(), "tokenSent");

    // Accepting the same entry again finds nothing pending and sends no second token.
    EXPECT_TRUE(accept("B2", entry["from_id"].asInt64(), "tokenRequest").accepted());
    EXPECT_EQ(parsed(getData(signedGet("notification-list.php", "to", "A1")))["notifications"].size(), 1u);
}

TEST_P(ServerScripts, AnAcceptMessageNestedTooDeeplyIsBadInputAndTheServerGoesOn) {
    const ServerAnswer answer = acceptMessage("B2", std::string(3000, '['));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(errorOf(answer.body), 1);
    EXPECT_TRUE(accept("B2", 1, "tokenRequest").accepted());
}

TEST_P(ServerScripts, ATokenRequestMustBeSignedByItsSender) {
    const std::string time = now();
    const std::string key =
        requestSignature({"A1", "tokenRequest", "B2", "C3", time}, GameServerProcess::kRequestKey);
    const std::string query =
        "insert-notification.php?from=A1&type=tokenRequest&to[0]=B2&to[1]=C3&time=" + time;
    EXPECT_EQ(errorOf(getData(server->url() + query + "&key=" + key)), 0);
    EXPECT_EQ(errorOf(getData(server->url() + query + "&key=" + CCCrypto::MD5("forged"))), 2);
    // The unsigned form, as anyone could send it in another player's name.
    EXPECT_EQ(errorOf(getData(server->url() + "insert-notification.php?from=A1&type=tokenRequest&to[0]=D4&")),
              1);
    // A recipient added to a signed request breaks its key.
    EXPECT_EQ(errorOf(getData(server->url() + query + "&to[2]=D4&key=" + key)), 2);
    EXPECT_EQ(rows("SELECT to_login FROM notification ORDER BY id"), (std::vector<std::string>{"B2", "C3"}));
}

struct Refusal {
    const char* what;
    const char* script;
    std::function<void(std::map<std::string, std::string>&)> change;
    long status;
    int error;
};

class ServerRefusals : public ServerScripts {};

TEST_P(ServerRefusals, BadKeysStaleTimesAndBadFieldsGetTheirCodesAndStoreNothing) {
    const std::string stale = std::to_string(std::time(nullptr) - 601);
    const std::vector<Refusal> refusals = {
        {"a wrong key", "user-info.php", [](auto& f) { f["key"] = CCCrypto::MD5("x"); }, 403, 2},
        {"a key in capitals", "user-info.php",
         [](auto& f) { std::transform(f["key"].begin(), f["key"].end(), f["key"].begin(), ::toupper); }, 403,
         2},
        {"a changed name", "user-info.php", [](auto& f) { f["first_name"] = "Eve"; }, 403, 2},
        {"a time outside the window", "user-info.php",
         [&](auto& f) {
             f["time"] = stale;
             f["key"] =
                 requestSignature({f["id"], f["first_name"], "Smith", stale}, GameServerProcess::kRequestKey);
         },
         403, 3},
        {"a time that is not a number", "user-info.php", [](auto& f) { f["time"] = "12a"; }, 400, 1},
        {"no key", "user-info.php", [](auto& f) { f.erase("key"); }, 400, 1},
        {"no id", "user-info.php", [](auto& f) { f.erase("id"); }, 400, 1},
        {"a hash that is not the data's", "user-update.php", [](auto& f) { f["data"] = "{}\n"; }, 400, 1},
        {"a level that is not a number", "user-update.php", [](auto& f) { f["level"] = "twelve"; }, 400, 1},
        {"no current hash", "user-update.php", [](auto& f) { f.erase("current_data_hash"); }, 400, 1},
    };
    for (const Refusal& refusal : refusals) {
        auto fields = std::string(refusal.script) == "user-info.php" ? userInfo("1234", "Ann")
                                                                     : userUpdate("1234", kDocument, "");
        refusal.change(fields);
        const ServerAnswer answer = postForm(server->url() + refusal.script, fields);
        EXPECT_EQ(answer.status, refusal.status) << refusal.what;
        EXPECT_EQ(errorOf(answer.body), refusal.error) << refusal.what;
    }
    EXPECT_TRUE(rows("SELECT login FROM player").empty());

    const ServerAnswer badAccept = accept("B2", 1, "tokenRequest");
    EXPECT_TRUE(badAccept.accepted()) << "an entry that is not pending is accepted as nothing";
    const std::string time = now();
    const HttpResponse notBase64 = HttpClient::perform(HttpRequest::post(
        server->url() + "notification-accept.php",
        queryString({{"to", "B2"},
                     {"data", "%%%"},
                     {"time", time},
                     {"key", requestSignature({"B2", "%%%", time}, GameServerProcess::kRequestKey)}})));
    EXPECT_EQ(notBase64.responseCode, 400);
    // Nesting deeper than the reader takes is bad input, not the end of the server.
    const std::string deep = CCCrypto::encodeBase64(std::string(200, '[') + std::string(200, ']'));
    const HttpResponse tooDeep = HttpClient::perform(HttpRequest::post(
        server->url() + "notification-accept.php",
        queryString({{"to", "B2"},
                     {"data", deep},
                     {"time", time},
                     {"key", requestSignature({"B2", deep, time}, GameServerProcess::kRequestKey)}})));
    EXPECT_EQ(tooDeep.responseCode, 400);
    EXPECT_EQ(errorOf(getData(signedGet("notification-list.php", "to", "B2"))), 0)
        << "the server still answers";
}

// Both storages keep the same bytes, or refuse the same input with the same code.
TEST_P(ServerRefusals, TextAndNumbersEitherStorageCannotKeepAreRefusedAlike) {
    const struct {
        const char* what;
        std::string data;
        std::string time;  ///< the statistics row's level time
        long status;
    } cases[] = {
        {"text in several scripts", "h\xc3\xa9 \xe2\x9c\x93 \xf0\x9d\x84\x9e", "95.5", 200},
        {"a NUL inside", std::string("a\0b", 3), "95.5", 400},
        {"a byte that is not UTF-8", "a\xff", "95.5", 400},
        {"an overlong form", "\xc0\xaf", "95.5", 400},
        {"a surrogate", "\xed\xa0\x80", "95.5", 400},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "95.5", 400},
        {"a cut-off sequence", "\xe2\x9c", "95.5", 400},
        {"a time that underflows", "{}", "1e-400", 400},
        {"a time below the normal range", "{}", "1e-310", 400},
        {"a large time", "{}", "1e308", 200},
    };
    const std::string url = server->url();
    int stored = 0;
    for (const auto& c : cases) {
        const std::string device = "d" + std::to_string(stored);
        const ServerAnswer event = postForm(url + "insert-event.php", {{"data", c.data},
                                                                       {"device_id", device},
                                                                       {"time", "1700000000"},
                                                                       {"type", "level failed"},
                                                                       {"version", "1.0"}});
        const ServerAnswer row = postForm(url + "insert-level-stat.php", {{"attempts", "1"},
                                                                          {"device_id", device + c.data},
                                                                          {"number", "12"},
                                                                          {"score", "1"},
                                                                          {"stars", "1"},
                                                                          {"time", c.time},
                                                                          {"version", "1.0"},
                                                                          {"wins", "0"}});
        EXPECT_EQ(event.status, c.time == "95.5" ? c.status : 200) << c.what;
        EXPECT_EQ(row.status, c.status) << c.what;
        EXPECT_EQ(errorOf(row.body), c.status == 200 ? 0 : 1) << c.what;
        if (c.status == 200) {
            EXPECT_EQ(rows("SELECT data FROM event WHERE device_id = '" + device + "'"),
                      std::vector<std::string>{c.data})
                << c.what;
        }
        ++stored;
    }
    EXPECT_EQ(rows("SELECT device_id FROM level_stat ORDER BY id"),
              (std::vector<std::string>{"d0h\xc3\xa9 \xe2\x9c\x93 \xf0\x9d\x84\x9e", "d9{}"}));
    const auto player = userInfo("1234", std::string("A\0nn", 4));
    EXPECT_EQ(postForm(url + "user-info.php", player).status, 400);
    EXPECT_EQ(postForm(url + "user-update.php", userUpdate("1234", "{\"a\":\"\xff\"}\n", "")).status, 400);
    EXPECT_TRUE(rows("SELECT login FROM player").empty());
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerScripts, ::testing::Values("sqlite", "postgresql"), backendName);
INSTANTIATE_TEST_SUITE_P(Storage, ServerRefusals, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
