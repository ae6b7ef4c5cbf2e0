#include "state/StringFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(StringFormat, FormatsLikePrintf) {
    EXPECT_EQ(string_format("Levels/%d.xml", 1004), "Levels/1004.xml");
    EXPECT_EQ(string_format("%02d:%02d", 5, 7), "05:07");
    EXPECT_EQ(string_format("%s", ""), "");
}

TEST(StringFormat, ResultsAroundTheFirstBufferSizeAreWhole) {
    for (size_t length : {98u, 99u, 100u, 101u, 5000u}) {
        const std::string text(length, 'x');
        EXPECT_EQ(string_format("%s", text.c_str()), text) << length;
    }
}

}  // namespace
