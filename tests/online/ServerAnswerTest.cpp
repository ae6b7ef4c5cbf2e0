/*
 * Checks the two verdicts a ServerAnswer gives on a reply: whether it was accepted, and whether it
 * was refused for good. Each case builds an answer from a completed flag, a status and a body,
 * then compares one verdict with the expected one. The first table varies status and body, the
 * second status and completion.
 */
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

// The request counts as completed in every case here, so the verdict rests on status and body. The
// error must be the number 0; the string "0" is refused.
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
                      // A page that only starts like an answer.
                      Case{200, "{\"error\":0} <html>Sign in</html>", false},
                      Case{200, "{\"error\":0}{\"error\":1}", false}, Case{200, " {\"error\":0} \r\n", true},
                      // Nesting past the JSON reader's limit, which it answers by throwing.
                      Case{200, std::string(5000, '['), false}));

TEST(RefusedAnswers, OnlyAnswersAboutTheMessageItselfAreFinal) {
    const struct {
        bool completed;
        long status;
        bool refusedForGood;
    } cases[] = {
        {true, 400, true},  {true, 413, true},  {true, 422, true},  {true, 431, true},  {true, 404, false},
        {true, 401, false}, {true, 403, false}, {true, 407, false}, {true, 408, false}, {true, 429, false},
        {true, 500, false}, {true, 503, false}, {true, 200, false}, {true, 302, false}, {false, 0, false},
    };
    for (const auto& c : cases) {
        // The body is the same in each row, so only the status and the completed flag can change
        // the verdict.
        EXPECT_EQ((ServerAnswer{c.completed, c.status, R"({"error":1})"}.refusedForGood()), c.refusedForGood)
            << c.status;
    }
}

}  // namespace
