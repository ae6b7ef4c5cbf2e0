// The account scripts, and the account form of the game's scripts, with any fields, signed with
// a real device's secret so that the fuzzer reaches past the signature check. The input is three
// parts:
//
//     friend-add.php        the script
//     POST                  the method signed ("unsigned": the fields go as they are)
//     code=@code&x=1        the fields, urlencoded; in values "@me" is the signing player's id,
//                           "@other" another player's and "@code" the other's friend code
//
// "time" is the server's now and "nonce" a fresh one unless the fields give them.
#include <json/reader.h>

#include <memory>
#include <sstream>

#include "FormFields.h"
#include "FuzzInput.h"
#include "FuzzServer.h"
#include "online/AccountSignature.h"

namespace {

struct Player {
    std::string id, credential, secret, friendCode;
};

Player created(Scripts& scripts, const std::string& name) {
    const ScriptAnswer answer = scripts.run("account-create.php", {{"name", name}, {"device_id", "fuzz"}});
    Json::Value body;
    std::istringstream text(answer.body);
    std::string errors;
    if (!Json::parseFromStream(Json::CharReaderBuilder(), text, &body, &errors) ||
        body["error"].asInt() != 0) {
        std::abort();
    }
    return {body["player_id"].asString(), std::to_string(body["credential"].asInt64()),
            body["secret"].asString(), body["friend_code"].asString()};
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzServer server;
    static const Player me = created(*server.scripts, "Fuzz Me");
    static const Player other = created(*server.scripts, "Fuzz Other");
    static uint64_t nonces = 0;
    std::istringstream input(fuzzText(data, size));
    std::string script;
    std::string method;
    std::string form;
    std::getline(input, script);
    std::getline(input, method);
    std::getline(input, form, '\0');
    FieldCollector collected;
    parseUrlEncoded(form, collected);
    ScriptFields fields = collected.fields();
    for (auto& [name, value] : fields) {
        replaceAll(value, "@me", me.id);
        replaceAll(value, "@other", other.id);
        replaceAll(value, "@code", other.friendCode);
    }
    if (method != "unsigned") {
        fields.emplace("player_id", me.id);
        fields.emplace("credential", me.credential);
        fields.emplace("time", std::to_string(FuzzServer::kNow));
        char nonce[33];
        std::snprintf(nonce, sizeof nonce, "%032llx", static_cast<unsigned long long>(++nonces));
        fields.emplace("nonce", nonce);
        fields["sig"] = accountSignature(me.secret, method, script, fields);
    }
    (void)server.scripts->run(script, fields, {method, "192.0.2.1"});
    if (script == "account-sign-out.php") {
        // The next inputs sign with the same credential again.
        static const SqlStatement kRestore = {"fuzz_restore_credentials",
                                              "UPDATE credential SET revoked = 0"};
        server.database->transact([](SqlSession& session) { session.run(kRestore, {}); });
    }
    return 0;
}
