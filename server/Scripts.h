#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "GameStore.h"

/// The fields of one request: a form's fields or a query's parameters, by name.
using ScriptFields = std::map<std::string, std::string>;

/// The HTTP answer to one script.
struct ScriptAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

/// The "error" codes of the answers (0 is success).
enum ScriptError {
    kNoError = 0,
    kBadInput = 1,
    kBadKey = 2,
    kStaleTime = 3,
    kConflict = 4,
    kStorageFailure = 5
};

/// The ten scripts the game calls, independent of HTTP: each checks its fields (and, when
/// signed, the key and the time window), stores or reads through the store, and answers JSON
/// with an integer "error". A store that did not commit is never answered with 2xx.
///
///     Scripts scripts(store, {"Vk7q2Lx9", 600, [] { return unixNow(); }});
///     ScriptAnswer answer = scripts.run("user-data-hash.php", {{"id", "1234"}, {"time", …}, {"key", …}});
class Scripts {
public:
    struct Options {
        std::string requestKey;
        int64_t timeWindowSeconds = 600;
        std::function<int64_t()> now;
    };

    Scripts(GameStore& store, Options options) : store_(store), options_(std::move(options)) {}

    static constexpr const char* kNames[] = {"insert-event.php",        "insert-level-stat.php",
                                             "insert-test-device.php",  "user-info.php",
                                             "user-data-hash.php",      "user-data.php",
                                             "user-update.php",         "notification-list.php",
                                             "insert-notification.php", "notification-accept.php"};

    /// True when the name is one of the ten scripts.
    static bool knows(const std::string& script);
    /// The answer to the script with these fields; an unknown script is a 404, a field either
    /// storage could not keep byte for byte (see isStorableText) a 400.
    ScriptAnswer run(const std::string& script, const ScriptFields& fields);

private:
    ScriptAnswer insertEvent(const ScriptFields& fields);
    ScriptAnswer insertLevelStat(const ScriptFields& fields);
    ScriptAnswer insertTestDevice(const ScriptFields& fields);
    ScriptAnswer userInfo(const ScriptFields& fields);
    ScriptAnswer userDataHash(const ScriptFields& fields);
    ScriptAnswer userData(const ScriptFields& fields);
    ScriptAnswer userUpdate(const ScriptFields& fields);
    ScriptAnswer notificationList(const ScriptFields& fields);
    ScriptAnswer insertNotification(const ScriptFields& fields);
    ScriptAnswer notificationAccept(const ScriptFields& fields);

    /// kNoError when the fields hold "time" within the window and "key" signs the named values.
    ScriptError checkSignature(const ScriptFields& fields,
                               const std::vector<std::string>& signedValues) const;
    /// The one field a script is about (a player's id), not empty and signed; otherwise the
    /// error to answer with.
    ScriptError takeSignedField(const ScriptFields& fields, const char* name, std::string& value) const;

    GameStore& store_;
    Options options_;
};
