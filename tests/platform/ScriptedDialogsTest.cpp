/*
 * Checks that scripted dialogs answer from a queue, and record and log what they would have shown.
 */
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

TEST(ScriptedDialogs, AnswersInTheQueuedOrderThenNo) {
    LogCapture log;
    ScriptedDialogs dialogs;
    dialogs.queueAnswer(true);
    dialogs.queueAnswer(false);
    EXPECT_TRUE(dialogs.askYesNo("Like us?", "Vialora"));
    EXPECT_FALSE(dialogs.askYesNo("Refresh?", "Vialora"));
    // Both queued answers are used up by now, so this question gets the default no.
    EXPECT_FALSE(dialogs.askYesNo("Ask friends?", "Vialora"));
    // A message box takes no answer but is recorded in the same list, in order.
    dialogs.messageBox("More Levels Coming Soon!", "Vialora");
    EXPECT_EQ(dialogs.shown(),
              (std::vector<std::string>{"Vialora: Like us?", "Vialora: Refresh?", "Vialora: Ask friends?",
                                        "Vialora: More Levels Coming Soon!"}));
    EXPECT_TRUE(log.contains("Dialog 'Vialora': Like us? -> yes"));
}

}  // namespace
