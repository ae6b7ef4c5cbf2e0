// The connection loop gives a worker a connection only once its request can be answered without
// waiting on the client: a request that looks whole too early would hold a worker on a slow
// client, one never seen as whole would wait for its deadline.
#include <gtest/gtest.h>

#include "RequestFraming.h"

namespace {

constexpr size_t kMostBody = 100;

struct FramingCase {
    const char* what;
    std::string bytes;
    Framing framing;
};

TEST(RequestFraming, AnswerableOnlyWithTheHeadAndTheAnnouncedBody) {
    const std::string post = "POST /insert-event.php HTTP/1.1\r\nHost: x\r\n";
    const std::vector<FramingCase> cases = {
        {"half a request line", "GET /sta", Framing::Partial},
        {"a head without its blank line", "GET / HTTP/1.1\r\nHost: x\r\n", Framing::Partial},
        {"a head without a body", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", Framing::Answerable},
        {"part of the body", post + "Content-Length: 5\r\n\r\nabc", Framing::Partial},
        {"the whole body", post + "Content-Length: 5\r\n\r\nabcde", Framing::Answerable},
        {"the length named in small letters", post + "content-length:  5 \r\n\r\nabc", Framing::Partial},
        {"the next request after the body", post + "Content-Length: 2\r\n\r\nabGET / HTTP/1.1\r\n",
         Framing::Answerable},
        {"a body over the limit, read by the worker", post + "Content-Length: 101\r\n\r\n",
         Framing::Answerable},
        {"a length the library refuses", post + "Content-Length: 5x\r\n\r\n", Framing::Answerable},
        {"a chunked body, read by the worker", post + "Transfer-Encoding: chunked\r\n\r\n5\r\nab",
         Framing::Answerable},
        {"a body sent after an interim answer", post + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n",
         Framing::Answerable},
        {"a header whose name only starts alike", post + "Content-Lengthy: 5\r\n\r\n", Framing::Answerable},
        {"a head past the limit without its end", "GET /" + std::string(kMostHeadBytes, 'a'),
         Framing::Answerable},
    };
    for (const FramingCase& received : cases) {
        EXPECT_EQ(requestFraming(received.bytes, kMostBody), received.framing) << received.what;
    }
}

}  // namespace
