/*
 * Compares the printf-style formatter and the thousands grouping with literal results, at edges
 * such as empty text and the smallest 64-bit number.
 */
#include "state/StringFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {

TEST(StringFormat, FormatsLikePrintf) {
    EXPECT_EQ(string_format("Levels/%d.xml", 1004), "Levels/1004.xml");
    EXPECT_EQ(string_format("%02d:%02d", 5, 7), "05:07");
    EXPECT_EQ(string_format("%s", ""), "");
}

TEST(StringFormat, ResultsAroundTheFirstBufferSizeAreWhole) {
    // The terminating null takes a byte too: 99 characters just fill a 100-byte buffer, and 100 no
    // longer fit.
    for (size_t length : {98u, 99u, 100u, 101u, 5000u}) {
        const std::string text(length, 'x');
        EXPECT_EQ(string_format("%s", text.c_str()), text) << length;
    }
}

TEST(StringFormat, GroupedNumbersKeepTheirThousandsApart) {
    // LLONG_MIN has no positive counterpart in its type, so code that simply negated it would
    // overflow.
    for (const auto& [number, text] :
         {std::pair{0LL, "0"}, std::pair{999LL, "999"}, std::pair{1000LL, "1,000"},
          std::pair{27000LL, "27,000"}, std::pair{2147483647LL, "2,147,483,647"},
          std::pair{-1500LL, "-1,500"}, std::pair{LLONG_MIN, "-9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(groupedNumber(number), text) << number;
    }
}

}  // namespace
