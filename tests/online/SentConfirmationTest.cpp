// The toast's line after Send on the friends' screens.
#include "online/SentConfirmation.h"

#include <gtest/gtest.h>

namespace {

// Sets the two fields the tests here vary and leaves the others as NotificationEntry makes them.
NotificationEntry entry(const std::string& type, const std::string& name) {
    NotificationEntry made;
    made.type = type;
    made.firstName = name;
    return made;
}

TEST(SentConfirmation, ARequestNamesOneFriendAndCountsMore) {
    EXPECT_EQ(requestSentText({"Bob"}), "Request sent to Bob");
    // An empty name still counts as one friend, while an empty list gives no text at all.
    EXPECT_EQ(requestSentText({""}), "Request sent to a friend");
    EXPECT_EQ(requestSentText({"Bob", "Cy"}), "Request sent to 2 friends");
    EXPECT_EQ(requestSentText({}), "");
}

TEST(SentConfirmation, AcceptedMessagesSayWhatWentAndWhatCame) {
    // Covers tokens sent, tokens received and both together. In the last case the gift is listed
    // first, yet the text begins with what was sent, so the wording doesn't follow the order of
    // entries.
    const struct {
        std::vector<NotificationEntry> entries;
        std::string text;
    } cases[] = {
        {{entry("tokenRequest", "Bob")}, "Token sent to Bob"},
        {{entry("tokenRequest", "Bob"), entry("tokenRequest", "")}, "Tokens sent to 2 friends"},
        {{entry("tokenSent", "Bob")}, "1 token received"},
        {{entry("tokenSent", "Bob"), entry("tokenSent", "Cy")}, "2 tokens received"},
        {{entry("tokenSent", ""), entry("tokenRequest", "Cy")}, "Token sent to Cy, 1 token received"},
    };
    for (const auto& [entries, text] : cases) {
        EXPECT_EQ(acceptedText(entries), text);
    }
}

}  // namespace
