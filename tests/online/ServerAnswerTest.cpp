#include <gtest/gtest.h>

#include <string>

#include "online/ServerRequests.h"

namespace {

struct Case {
    long status;
    std::string body;
    bool accepted;
};

class Answers : public ::testing::TestWithParam<Case> {};

TEST_P(Answers, AreTakenOnlyAsAJsonObjectWithErrorZero) {
    const ServerAnswer answer{true, GetParam().status, GetParam().body};
    EXPECT_EQ(answer.accepted(), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Answers,
    ::testing::Values(Case{200, "{\"error\":0}\n", true}, Case{201, "{\"error\":0,\"hash\":\"\"}", true},
                      Case{500, "{\"error\":0}", false}, Case{200, "{\"error\":2}", false},
                      Case{200, "{\"error\":\"0\"}", false}, Case{200, "[0]", false},
                      Case{200, "<html>Sign in to the network</html>", false},
                      // Nesting past the JSON reader's limit, which it answers by throwing.
                      Case{200, std::string(5000, '['), false}));

}  // namespace
