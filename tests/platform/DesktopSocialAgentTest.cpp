// The desktop's social agent: who the player is comes from the settings, every answer waits for
// a later turn of the main thread, and the dialogs answer as the game expects.
#include "platform/DesktopSocialAgent.h"

#include <gtest/gtest.h>

#include <deque>

#include "LogCapture.h"
#include "platform/Settings.h"

namespace {

// Commas separate the entries, and a colon separates id from name. The first word is the first
// name and the rest the last name, so "Ana Maria de Souza" gives "Ana" and "Maria de Souza".
// Spaces around the parts are trimmed, an empty name is allowed, and the comma at the end adds no
// friend.
TEST(SocialProfile, FriendsAreReadFromIdAndNameEntries) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> friends;  // id, first, last
    };
    const Case cases[] = {
        {"", {}},
        {"b2:Bob Jones", {{"b2", "Bob", "Jones"}}},
        {" b2 : Bob  Jones , c3:Cy,", {{"b2", "Bob", "Jones"}, {"c3", "Cy", ""}}},
        {"d4:Ana Maria de Souza", {{"d4", "Ana", "Maria de Souza"}}},
        {"e5:", {{"e5", "", ""}}},
        // Entries without an id are skipped (logged), the others kept.
        {"Bob Jones,:Cy,f6:Flo", {{"f6", "Flo", ""}}},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> read;
        for (const SocialFriend& f : SocialProfile::parseFriends(c.text)) {
            // Flattened to plain strings so that a whole list can be compared, and printed on
            // failure, in one step.
            read.push_back({f.id, f.firstName, f.lastName});
        }
        EXPECT_EQ(read, c.friends) << c.text;
    }
}

TEST(SocialProfile, ComesFromTheSettings) {
    Settings settings;
    settings.set("social_id", "a1");
    settings.set("social_first_name", "Ann");
    settings.set("social_last_name", "Smith");
    settings.set("social_friends", "b2:Bob Jones");
    const SocialProfile profile = SocialProfile::fromSettings(settings);
    EXPECT_EQ(profile.id, "a1");
    EXPECT_EQ(profile.firstName, "Ann");
    EXPECT_EQ(profile.lastName, "Smith");
    ASSERT_EQ(profile.friends.size(), 1u);
    EXPECT_EQ(profile.friends[0].id, "b2");
}

// A main thread the test turns by hand, a yes/no question it answers, a picker it drives.
class DesktopAgent : public ::testing::Test {
protected:
    // The callbacks only store what they are given. Nothing is answered until the test calls
    // pendingAnswer or pendingPick, and nothing posted runs before turnMainThread, so a test can
    // look at the state between the steps.
    DesktopAgent() {
        host.postToMainThread = [this](DesktopSocialAgent::Task task) { queue.push_back(std::move(task)); };
        host.askYesNo = [this](const std::string& question, std::function<void(bool)> answer) {
            questions.push_back(question);
            pendingAnswer = std::move(answer);
        };
        host.pickFriends = [this](const std::vector<SocialFriend>& shown, const std::string& title,
                                  const std::string&, DesktopSocialAgent::Picked picked) {
            pickerFriends = shown.size();
            pickerTitle = title;
            pendingPick = std::move(picked);
        };
    }

    void turnMainThread() {
        // The queue is emptied before the tasks run. A task that posts another one then leaves it
        // for the next turn, as a real main loop would, and does not change the container being
        // walked.
        auto tasks = std::move(queue);
        // A moved-from deque has no promised contents, so it is cleared explicitly.
        queue.clear();
        for (auto& task : tasks) {
            task();
        }
    }

    DesktopSocialAgent agent(SocialProfile profile = {"a1", "Ann", "Smith", {{"b2", "Bob", "Jones"}}}) {
        return DesktopSocialAgent(std::move(profile), host);
    }

    // Needs an agent with an account, since otherwise no question is asked and pendingAnswer is
    // not set. The null callback shows that a caller may ignore the outcome, and the turn at the
    // end lets the sign-in finish.
    void signIn(DesktopSocialAgent& social) {
        social.login("public_profile", nullptr);
        pendingAnswer(true);
        turnMainThread();
    }

    DesktopSocialAgent::Host host;
    std::deque<DesktopSocialAgent::Task> queue;
    std::vector<std::string> questions;
    std::function<void(bool)> pendingAnswer;
    size_t pickerFriends = 0;
    std::string pickerTitle;
    DesktopSocialAgent::Picked pendingPick;
    LogCapture quiet;
};

TEST_F(DesktopAgent, SignInAsksWhoThePlayerIsAndAnswersOnALaterTurn) {
    auto social = agent();
    std::vector<std::string> messages;
    social.login("public_profile,email,user_friends", [&](const std::string& m) { messages.push_back(m); });
    // The question is put during the login call itself; just the answer to the caller waits for a
    // turn.
    EXPECT_EQ(questions, std::vector<std::string>{"Sign in as Ann Smith?"});
    pendingAnswer(true);
    EXPECT_TRUE(messages.empty()) << "never inside the call that answers";
    turnMainThread();
    EXPECT_EQ(messages, std::vector<std::string>{"Signed in"});
    EXPECT_TRUE(social.isLoggedIn());
    EXPECT_EQ(social.userId(), "a1");

    social.logout();
    // Signing out takes effect at once, without a turn of the main thread, and the user id becomes
    // empty with it.
    EXPECT_FALSE(social.isLoggedIn());
    EXPECT_EQ(social.userId(), "");
    social.login("public_profile", [&](const std::string& m) { messages.push_back(m); });
    // Declining still calls back, with a message of its own, so the caller is not left waiting.
    pendingAnswer(false);
    turnMainThread();
    EXPECT_EQ(messages.back(), "Sign-in cancelled");
    EXPECT_FALSE(social.isLoggedIn());
}

TEST_F(DesktopAgent, WithoutAnAccountSignInFailsWithoutAsking) {
    // An empty profile has no id, which is what counts as having no account.
    auto social = agent({});
    std::string message;
    social.login("public_profile", [&](const std::string& m) { message = m; });
    turnMainThread();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(social.isLoggedIn());
    // The message names the setting that has to be filled in.
    EXPECT_NE(message.find("social_id"), std::string::npos);
}

TEST_F(DesktopAgent, MeIsTheSignedInPlayer) {
    auto social = agent();
    std::string me;
    social.graphRequest("/me", [&](const std::string& text) { me = text; });
    turnMainThread();
    // Without a sign-in the callback still gets JSON, an error object without id or names, instead
    // of silence.
    EXPECT_EQ(me, R"({"error":{"message":"Not signed in"}})");
    signIn(social);
    social.graphRequest("/me", [&](const std::string& text) { me = text; });
    turnMainThread();
    // The member names are the ones readMeRecord looks for.
    EXPECT_EQ(me, R"({"first_name":"Ann","id":"a1","last_name":"Smith"})");
}

TEST_F(DesktopAgent, TheRequestDialogAnswersWithThePickedFriendsOrACancel) {
    auto social = agent();
    signIn(social);
    std::vector<std::string> answers;
    const auto ask = [&] {
        social.requestDialog({{"message", "Please help"}, {"title", "Ask for Tokens"}},
                             [&](const std::string& text) { answers.push_back(text); });
    };
    ask();
    EXPECT_EQ(pickerFriends, 1u);
    EXPECT_EQ(pickerTitle, "Ask for Tokens");
    // The pick alone delivers nothing; the answer goes through the queue and arrives with the next
    // turn.
    pendingPick(std::vector<std::string>{"b2"});
    EXPECT_TRUE(answers.empty());
    turnMainThread();
    ask();
    // No value stands for a closed picker, as opposed to a list of picked ids.
    pendingPick(std::nullopt);
    turnMainThread();
    // Both texts have the form readDialogAnswer takes: "to" as an array of ids, or an
    // error_message when cancelled.
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"request":"1","to":["b2"]})",
                                                 R"({"error_message":"The request was cancelled"})"}));
}

TEST_F(DesktopAgent, AnswersForAnAgentThatIsGoneAreDropped) {
    // Kept outside the inner scope so that the host's answer can still be called once the agent is
    // destroyed, as happens when a dialog outlives its screen.
    std::function<void(bool)> answer;
    bool answered = false;
    {
        auto social = agent();
        social.login("public_profile", [&](const std::string&) { answered = true; });
        answer = pendingAnswer;
    }
    // The late answer must neither touch the destroyed agent nor reach the login callback. The
    // turn afterwards runs anything it may have posted.
    answer(true);
    turnMainThread();
    EXPECT_FALSE(answered);
}

}  // namespace
