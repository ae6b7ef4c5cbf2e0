/*
 * Checks how the answer to a MessageBoxEx question becomes a custom event. Scripted dialogs give
 * the answer, the Director delivers the event on its next frame, and listeners write down the
 * names they hear. The fixture installs the dialogs before each test and removes them afterwards.
 */
#include "engine/dialogs/MessageBoxes.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "platform/ScriptedDialogs.h"

namespace {

class MessageBoxExTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxes::install(&dialogs);
        for (const char* name : {"event_message_like_yes", "event_message_like_no"}) {
            // The name points at a string literal, so the copied pointer stays valid for as long
            // as the listener lives.
            director.getEventDispatcher().addCustomEventListener(
                name, [this, name](EventCustom*) { heard.push_back(name); });
        }
    }
    void TearDown() override {
        MessageBoxes::install(nullptr);
        director.reset();
    }

    LogCapture quiet;
    ScriptedDialogs dialogs;
    Director& director = Director::instance();
    std::vector<std::string> heard;
};

TEST_F(MessageBoxExTest, TheAnswerArrivesAsItsCustomEventOnTheNextFrame) {
    dialogs.queueAnswer(true);
    MessageBoxEx("Like us?", "Vialora", "event_message_like_yes", "event_message_like_no");
    EXPECT_TRUE(heard.empty()) << "not while the caller is still in its own code";
    director.advanceFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"event_message_like_yes"}));

    // Nothing is queued this time, and the answer comes back as no.
    MessageBoxEx("Like us?", "Vialora", "event_message_like_yes", "event_message_like_no");
    director.advanceFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"event_message_like_yes", "event_message_like_no"}));
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(MessageBoxExTest, WithoutDialogsTheAnswerIsNo) {
    // Takes away the dialogs that SetUp() installed, so there is nothing left to ask.
    MessageBoxes::install(nullptr);
    MessageBoxEx("Refresh?", "Vialora", "event_message_like_yes", "event_message_like_no");
    director.advanceFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"event_message_like_no"}));
}

}  // namespace
