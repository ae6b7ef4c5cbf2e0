// Each script of the game server with any fields, signed as the game signs them so that the
// fuzzer reaches past the key check. The input is three parts:
//
//     user-update.php          the script
//     id,level,data_hash,time  the fields whose values are signed, in order
//     id=7&level=3&data=...    the fields, urlencoded ("time" is the server's now unless given)
#include <sstream>

#include "FormFields.h"
#include "FuzzInput.h"
#include "FuzzServer.h"
#include "online/RequestSignature.h"

namespace {

std::string requestKey(const ScriptFields& fields, const std::string& signedNames) {
    std::istringstream names(signedNames);
    std::string name;
    std::string values;
    while (std::getline(names, name, ',')) {
        const auto found = fields.find(name);
        values += found == fields.end() ? "" : found->second;
    }
    // The signature is over the values one after the other, so one joined value signs the same.
    return requestSignature({values}, FuzzServer::kRequestKey);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzServer server;
    std::istringstream input(fuzzText(data, size));
    std::string script;
    std::string signedNames;
    std::string form;
    std::getline(input, script);
    std::getline(input, signedNames);
    std::getline(input, form, '\0');
    FieldCollector collected;
    parseUrlEncoded(form, collected);
    ScriptFields fields = collected.fields();
    fields.emplace("time", std::to_string(FuzzServer::kNow));
    fields.emplace("key", requestKey(fields, signedNames));
    (void)server.scripts->run(script, fields);
    return 0;
}
