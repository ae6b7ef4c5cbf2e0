/*
 * Turns the account scripts' answers into device accounts and signs later requests with the
 * secrets they carried. A test calls create, keeps the returned account and hands it to
 * accountPost or accountGet, which complete the fields through signedFields and send them through
 * post or get. Each signing takes a new nonce from a counter in the fixture, so a test of a replay
 * or of a changed request must call signedFields itself, keep the result and send it with post or
 * get.
 */
#pragma once

#include <json/reader.h>

#include <map>
#include <memory>
#include <string>

#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/AccountSignature.h"
#include "online/CCCrypto.h"
#include "online/ServerRequests.h"

/// One device's account as the server handed it out.
struct DeviceAccount {
    std::string playerId, credential, secret, friendCode, name;
};

inline Json::Value parsedJson(const std::string& text) {
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

/// A server test that makes accounts and sends requests signed with their secrets, as the game
/// signs them.
class AccountFixture : public ServerFixture {
protected:
    using Fields = std::map<std::string, std::string>;

    // An object without an error member gives -1, so a plain document in the body is not mistaken
    // for the success code 0.
    static int errorOf(const ServerAnswer& answer) {
        return parsedJson(answer.body).get("error", -1).asInt();
    }

    DeviceAccount accountOf(const ServerAnswer& answer) const {
        const Json::Value body = parsedJson(answer.body);
        // The credential arrives as a JSON number and is kept as text, because it goes back to the
        // server as a form field.
        return {body["player_id"].asString(), std::to_string(body["credential"].asInt64()),
                body["secret"].asString(), body["friend_code"].asString(), body["name"].asString()};
    }

    // The check is an EXPECT because an ASSERT cannot return from a function that yields a value;
    // after a refusal the test goes on with whatever accountOf could read.
    DeviceAccount create(const std::string& name, const std::string& device = "device-1") {
        const ServerAnswer answer =
            postForm(server->url() + "account-create.php", {{"name", name}, {"device_id", device}});
        EXPECT_EQ(errorOf(answer), 0) << answer.body;
        return accountOf(answer);
    }

    /// A fresh nonce: 32 lowercase hex digits, never the same twice in a test.
    std::string nonce() { return CCCrypto::MD5("nonce " + std::to_string(++nonces_) + " " + now()); }

    /// The fields with the account fields and the signature of the device.
    Fields signedFields(const DeviceAccount& who, const std::string& method, const std::string& script,
                        Fields fields, const std::string& time = now()) {
        fields["player_id"] = who.playerId;
        fields["credential"] = who.credential;
        fields["time"] = time;
        fields["nonce"] = nonce();
        // The signature comes last so that it covers the time and the nonce too; a field changed
        // or added afterwards no longer matches it.
        fields["sig"] = accountSignature(who.secret, method, script, fields);
        return fields;
    }

    ServerAnswer post(const std::string& script, const Fields& fields) {
        return postForm(server->url() + script, fields);
    }
    ServerAnswer get(const std::string& script, const Fields& fields) {
        const HttpResponse response = HttpClient::perform(
            HttpRequest::get(server->url() + script + "?" + queryString({fields.begin(), fields.end()})));
        return {response.succeeded, response.responseCode, response.body};
    }
    ServerAnswer accountPost(const DeviceAccount& who, const std::string& script, const Fields& fields = {}) {
        return post(script, signedFields(who, "POST", script, fields));
    }
    ServerAnswer accountGet(const DeviceAccount& who, const std::string& script, const Fields& fields) {
        return get(script, signedFields(who, "GET", script, fields));
    }

    /// The ids of one list of friend-list.php ("friends", "incoming", "outgoing") by name.
    std::vector<std::string> listed(const DeviceAccount& who, const char* list) {
        const Json::Value body = parsedJson(accountPost(who, "friend-list.php").body);
        std::vector<std::string> names;
        // A list missing from the answer reads as null and gives no names.
        for (const Json::Value& entry : body[list]) {
            names.push_back(entry["name"].asString() + "=" + entry["id"].asString());
        }
        return names;
    }
    static std::string entry(const DeviceAccount& who) { return who.name + "=" + who.playerId; }

private:
    int nonces_ = 0;
};
