#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AccountScripts.h"
#include "GameStore.h"
#include "ScriptAnswer.h"

/// The ten scripts the game calls and the scripts of players' accounts (see AccountScripts),
/// independent of HTTP: each checks its fields (and, when signed, the key and the time window),
/// stores or reads through the store, and answers JSON with an integer "error". A store that did
/// not commit is never answered with 2xx.
///
/// The cloud save, notification and token scripts also take the account form: with a "sig"
/// field they are signed with the device's own secret instead of the request key, and act only
/// for that player. The request key never acts for an account's player; with accountsOnly it
/// acts for nobody on those scripts.
///
///     Scripts scripts(store, {"Vk7q2Lx9", 600, [] { return unixNow(); }});
///     ScriptAnswer answer = scripts.run("user-data-hash.php", {{"id", "1234"}, {"time", …}, {"key", …}});
class Scripts {
public:
    struct Options {
        std::string requestKey;
        int64_t timeWindowSeconds = 600;
        std::function<int64_t()> now;
        bool accountsOnly = false;
    };

    Scripts(GameStore& store, Options options)
        : store_(store),
          options_(std::move(options)),
          accounts_(store.accounts(), {options_.timeWindowSeconds, options_.now}) {}

    static constexpr const char* kNames[] = {"insert-event.php",        "insert-level-stat.php",
                                             "insert-test-device.php",  "user-info.php",
                                             "user-data-hash.php",      "user-data.php",
                                             "user-update.php",         "notification-list.php",
                                             "insert-notification.php", "notification-accept.php"};

    /// True when the name is one of the ten scripts or an account script.
    static bool knows(const std::string& script);
    /// The answer to the script with these fields; an unknown script is a 404, a field either
    /// storage could not keep byte for byte (see isStorableText) a 400.
    ScriptAnswer run(const std::string& script, const ScriptFields& fields, const ScriptOrigin& origin = {});

private:
    /// Who signed a request: the account's player in the account form, empty with the request key.
    struct Signer {
        std::string player;
    };
    using Handler = ScriptAnswer (Scripts::*)(const ScriptFields&, const Signer&);

    ScriptAnswer insertEvent(const ScriptFields& fields, const Signer&);
    ScriptAnswer insertLevelStat(const ScriptFields& fields, const Signer&);
    ScriptAnswer insertTestDevice(const ScriptFields& fields, const Signer&);
    ScriptAnswer userInfo(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer userDataHash(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer userData(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer userUpdate(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer notificationList(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer insertNotification(const ScriptFields& fields, const Signer& signer);
    ScriptAnswer notificationAccept(const ScriptFields& fields, const Signer& signer);

    /// The signer of a request of one of the account forms' scripts, or the error to answer with.
    ScriptError signerOf(const std::string& script, const ScriptFields& fields, const ScriptOrigin& origin,
                         Signer& signer);
    /// kNoError when the request may act as the players named: an account's signer only as
    /// itself; the request key when "time" is within the window, "key" signs sharedKeyValues and
    /// none of the players has an account.
    ScriptError checkSigner(const ScriptFields& fields, const Signer& signer,
                            const std::vector<std::string>& players,
                            const std::vector<std::string>& sharedKeyValues);
    /// kNoError when the fields hold "time" within the window and "key" signs the named values.
    ScriptError checkRequestKey(const ScriptFields& fields,
                                const std::vector<std::string>& signedValues) const;
    /// The one field a script is about (a player's id), not empty, signed, acted on by its signer;
    /// otherwise the error to answer with.
    ScriptError takeSignedField(const ScriptFields& fields, const Signer& signer, const char* name,
                                std::string& value);

    GameStore& store_;
    Options options_;
    AccountScripts accounts_;
};
