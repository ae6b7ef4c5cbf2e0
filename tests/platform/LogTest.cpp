#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/Log.h"

namespace {

TEST(LogTest, TheDiscardingSinkDropsLinesUntilTheNextSinkTakesOver) {
    LogCapture capture;
    const Log::Sink previous = Log::setSink(Log::discard);
    Log::print("dropped %d", 1);
    // Putting the discarding sink back, as a caller restoring its predecessor does, keeps dropping.
    Log::setSink(Log::setSink(Log::discard));
    Log::print("dropped %d", 2);
    Log::setSink(previous);
    Log::print("kept %d", 3);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"kept 3"});
}

}  // namespace
