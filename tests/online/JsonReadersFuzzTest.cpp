// Every JSON reader of the friends' side and the cloud save, fed mangled answers: none may
// crash, throw or take what it should refuse. Short, seeded runs; the sanitizer builds run them too.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "LogCapture.h"
#include "online/AccountRequests.h"
#include "online/FriendList.h"
#include "online/JsonText.h"
#include "online/NotificationAccept.h"
#include "online/Notifications.h"
#include "online/SocialAnswers.h"
#include "online/UserDataSync.h"

namespace {

// A copy of the text with a few bytes replaced, dropped, repeated or swapped for JSON tokens.
std::string mangled(const std::string& text, std::mt19937& random) {
    // Among these, 1e999 is past the range of a double, the twenty-digit number is past 64 bits,
    // the escaped zero puts a NUL inside a string, and the byte 0xff can't occur in valid UTF-8.
    static const char* const kTokens[] = {"{",    "}",    "[",     "]",       "\"",
                                          ":",    ",",    "0",     "-1",      "1e999",
                                          "null", "true", "\"x\"", "\\u0000", "99999999999999999999",
                                          "1.5",  "\xff"};
    std::string out = text;
    const int edits = 1 + static_cast<int>(random() % 4);
    // The loop stops once the text is empty, because the position is drawn modulo its size and a
    // size of zero would divide by zero.
    for (int i = 0; i < edits && !out.empty(); ++i) {
        const size_t at = random() % out.size();
        switch (random() % 4) {
            case 0:
                out[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                // Drops one to three bytes; erase cuts the count short at the end of the text, so
                // the last position is fine.
                out.erase(at, 1 + random() % 3);
                break;
            case 2:
                // Repeats zero to seven bytes in place. substr returns a copy, so the insert
                // doesn't read from the string it is changing.
                out.insert(at, out.substr(at, random() % 8));
                break;
            default:
                out.insert(at, kTokens[random() % std::size(kTokens)]);
                break;
        }
    }
    return out;
}

struct Reader {
    const char* name;
    std::string sample;
    // Returns nothing, so a reader may accept or refuse a text freely; whatever must hold for an
    // accepted one is asserted inside the callback, where a failed ASSERT leaves just that call.
    std::function<void(const std::string&)> read;
};

TEST(JsonReadersFuzz, MangledAnswersAreReadOrRefusedWithoutHarm) {
    LogCapture quiet;
    const std::vector<Reader> readers = {
        {"hash", R"({"error":0,"hash":"d41d8cd98f00b204e9800998ecf8427e"})",
         [](const std::string& t) { readServerHash(t); }},
        {"data",
         R"({"levels":{"12":{"score":5000,"stars":2,"time":80.0},"1003":{"score":1,"stars":3,"time":2}}})",
         [](const std::string& t) {
             if (const auto levels = readServerLevels(t)) {
                 for (const auto& [level, entry] : *levels) {
                     // The sample has one level from each range, 12 and 1003. Repeating the bytes
                     // of "12" can give 1212, which lies in neither range and must not come out of
                     // the reader.
                     ASSERT_TRUE((level >= 1 && level <= 110) || (level >= 1000 && level <= 1010));
                     // A comparison with NaN is false, so a time that isn't a number fails here
                     // too.
                     ASSERT_TRUE(entry.stars >= 0 && entry.stars <= 3 && entry.score >= 0 && entry.time >= 0);
                 }
                 // Whatever the reader let through must also merge into an empty document without
                 // throwing.
                 Json::Value document(Json::objectValue);
                 mergeServerLevels(document, *levels);
             }
         }},
        {"notification list",
         R"({"error":0,"notifications":{"001":{"from_id":4,"login":"b2","type":"tokenSent","first_name":"Bob"}}})",
         [](const std::string& t) {
             if (const auto list = readNotificationList(t)) {
                 notificationEntries(*list);
             }
         }},
        {"accept", R"({"error":0})", [](const std::string& t) { readAcceptAnswer(t); }},
        {"/me", R"({"id":"a1","first_name":"Ann","last_name":"Smith"})",
         [](const std::string& t) { readMeRecord(t); }},
        {"dialog answer", R"({"request":"1","to":["b2","c3"]})",
         [](const std::string& t) { readDialogAnswer(t); }},
        {"account",
         R"({"error":0,"player_id":"123456789012345","credential":3,"secret":"ab","friend_code":"K7QX-3MNP","name":"Ann"})",
         [](const std::string& t) {
             // This reader and the friend list's take a parsed root, so text that isn't JSON stops
             // here.
             if (const auto root = JsonText::parse(t)) {
                 if (const auto account = readAccountAnswer(*root)) {
                     ASSERT_TRUE(account->exists());
                 }
             }
         }},
        {"friend list",
         R"({"error":0,"friends":[{"id":"123456789012345","name":"Bob"}],"incoming":[],"outgoing":[{"id":"2","name":"Cy"}]})",
         [](const std::string& t) {
             if (const auto root = JsonText::parse(t)) {
                 readFriendList(*root);
             }
         }},
    };
    // The fixed seed gives the same texts on each run. The readers draw from one generator in
    // turn, so a new reader or a different sample changes the texts of those after it.
    std::mt19937 random(20240601);
    for (const Reader& reader : readers) {
        for (int i = 0; i < 3000; ++i) {
            const std::string text = mangled(reader.sample, random);
            // EXPECT lets the run go on after a failure, and the message carries the mangled text
            // needed to repeat it.
            EXPECT_NO_THROW(reader.read(text)) << reader.name << ": " << text;
        }
        // Deep nesting is refused, not recursed into.
        EXPECT_NO_THROW(reader.read(std::string(100000, '[') + std::string(100000, ']'))) << reader.name;
    }
}

}  // namespace
