// The server's command line, its limits and malformed requests: a clear code, never a crash.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "LoopbackConnection.h"
#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/ServerRequests.h"

namespace {

/// Sends the bytes on a new connection and returns the status line of the answer ("" for none),
/// without waiting for the rest.
std::string rawExchange(int port, const std::string& bytes) {
    const int connection = connectToLocalServer(port);
    std::string answer;
    // Every request asks to close the connection after its answer; an empty one just hangs up.
    if (connection >= 0 && !bytes.empty()) {
        // MSG_NOSIGNAL matters because the server may refuse a large body and close before all of
        // it is sent; the write could then raise SIGPIPE and end the test process.
        send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t got = 0;
        while (answer.find("\r\n") == std::string::npos &&
               (got = recv(connection, buffer, sizeof buffer, 0)) > 0) {
            answer.append(buffer, static_cast<size_t>(got));
        }
    }
    if (connection >= 0) {
        close(connection);
    }
    // Without a line end in the answer, find() gives npos and all that came is returned; a failed
    // connection gives "" as well.
    return answer.substr(0, answer.find("\r\n"));
}

std::string multipart(const std::string& parts) {
    // The length is counted from the parts as they are, so a damaged form still makes a complete
    // HTTP request. The closing "--XX--" is left to the caller, who can thus leave it out.
    return "POST /insert-event.php HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XX\r\n"
           "Content-Length: " +
           std::to_string(parts.size()) + "\r\nConnection: close\r\n\r\n" + parts;
}

std::string part(const std::string& name, const std::string& value) {
    // The line break after the value belongs to the next boundary, so parts can be joined
    // directly, but the last one needs "--XX--" after it.
    return "--XX\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

/// The text gzip-compressed, as a "Content-Encoding: gzip" body carries it.
std::string gzip(const std::string& text) {
    z_stream stream{};
    // 15 is the largest window, and the added 16 asks zlib for a gzip header and trailer instead
    // of its own format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    // deflateBound() gives room for the worst case, so the single deflate() call with Z_FINISH can
    // finish without a loop.
    std::string packed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

/// The body in chunks of 16 KiB, ended by the empty chunk.
std::string chunked(const std::string& body) {
    std::string sent;
    for (size_t at = 0; at < body.size(); at += 16384) {
        const std::string chunk = body.substr(at, 16384);
        char size[16];
        // Chunk sizes are hexadecimal: a body of 40000 bytes goes out as chunks of 4000, 4000 and
        // 1c40.
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        sent += size + chunk + "\r\n";
    }
    return sent + "0\r\n\r\n";
}

/// A request with the body as given and the head's lines (each ending in CRLF) before it.
std::string withBody(const std::string& start, const std::string& headLines, const std::string& body) {
    // No length is worked out here, so for a body the head lines have to carry Content-Length or
    // the chunked encoding.
    return start + " HTTP/1.1\r\nHost: x\r\n" + headLines + "Connection: close\r\n\r\n" + body;
}

std::string lengthOf(const std::string& body) {
    // Takes the body as it is sent: for a compressed one the packed bytes, not the text.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n";
}

struct Malformed {
    const char* what;
    std::string request;
    const char* status;  ///< The start of the status line, or "" for a closed connection.
};

class ServerHttp : public ServerFixture {
protected:
    /// Sends each request on a connection of its own and checks the start of its answer; then
    /// that one event was stored and the server still runs and stops cleanly.
    void expectStatusesAndOneStoredEvent(const std::vector<Malformed>& cases) {
        const int port = portOf(server->url());
        for (const Malformed& malformed : cases) {
            // Only as much of the status line as the case gives is compared, so "HTTP/1.1 4"
            // accepts any 4xx code and the reason phrase is free.
            EXPECT_EQ(rawExchange(port, malformed.request).substr(0, std::string(malformed.status).size()),
                      malformed.status)
                << malformed.what;
        }
        // The accepted cases of a table all send the same event, so one row is expected however
        // many of them there are.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM event"), std::vector<std::string>{"1"});
        // This ends the server, so the helper has to be a test's last step.
        EXPECT_EQ(server->stop(), 0) << "the server must still be running and stop cleanly";
    }
};

TEST_P(ServerHttp, MalformedAndOversizedRequestsGetTheirCodeAndTheServerGoesOn) {
    const std::string event = part("data", "{}") + part("device_id", "d") + part("time", "1") +
                              part("type", "level failed") + part("version", "1");
    // The first case is the valid form that the multipart ones vary. The body over 1 MiB only
    // announces 1048577 bytes and sends 1024, so its 413 has to come from the declared length. The
    // strings built with an explicit length contain zero bytes, at which a plain literal would be
    // cut off.
    const std::vector<Malformed> cases = {
        {"a whole event", multipart(event + "--XX--\r\n"), "HTTP/1.1 200"},
        {"a field given twice", multipart(event + part("type", "again") + "--XX--\r\n"), "HTTP/1.1 400"},
        {"a field over 64 KiB",
         multipart(event + part("extra", std::string(64 * 1024 + 1, 'a')) + "--XX--\r\n"), "HTTP/1.1 413"},
        {"a body over 1 MiB",
         "POST /insert-event.php HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XX\r\n"
         "Content-Length: 1048577\r\nConnection: close\r\n\r\n" +
             std::string(1024, 'a'),
         "HTTP/1.1 413"},
        {"a form without its end", multipart(event), "HTTP/1.1 400"},
        {"a part without a name", multipart("--XX\r\nContent-Disposition: form-data\r\n\r\nv\r\n--XX--\r\n"),
         "HTTP/1.1 400"},
        {"garbage where the parts belong", multipart(std::string("\0\x01\xff--XX\r\n\r\n", 10)),
         "HTTP/1.1 400"},
        {"a bad escape in a urlencoded body",
         "POST /notification-accept.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\n"
         "Content-Length: 9\r\nConnection: close\r\n\r\nto=%zz&a=",
         "HTTP/1.1 400"},
        {"a body of another type",
         "POST /insert-event.php HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
         "Connection: close\r\n\r\nhi",
         "HTTP/1.1 400"},
        {"a script that does not exist",
         "GET /drop-tables.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 404"},
        {"a path outside the scripts",
         "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 4"},
        {"a query given twice",
         "GET /user-data.php?id=1&id=2&time=1&key=k HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 400"},
        {"a huge query",
         "GET /user-data.php?id=" + std::string(100000, '1') +
             " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 414"},
        {"a path the routes would recurse over too deeply",
         "GET /" + std::string(8000, 'a') + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 414"},
        {"not HTTP at all", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15),
         "HTTP/1.1 400"},
        {"an empty request", "", ""},
    };
    expectStatusesAndOneStoredEvent(cases);
}

// The limits hold for the bytes a body decodes to, however it is sent: neither chunks nor
// compression carry more than 1 MiB into the server.
TEST_P(ServerHttp, BodiesAreLimitedByWhatTheyDecodeTo) {
    const std::string event = part("data", "{}") + part("device_id", "d") + part("time", "1") +
                              part("type", "level failed") + part("version", "1") + "--XX--\r\n";
    // Fields of 60 KiB each pass the field limit, and together pass the body's.
    std::string large;
    // 19 fields of 61440 bytes come to 1167360, over the 1048576 of 1 MiB, while each is below the
    // 65536 allowed for a field.
    for (int n = 0; n < 19; ++n) {
        large += part("extra" + std::to_string(n), std::string(60 * 1024, 'a'));
    }
    large += event;
    const std::string form = "Content-Type: multipart/form-data; boundary=XX\r\n";
    const std::string chunks = "Transfer-Encoding: chunked\r\n";
    const std::string packed = "Content-Encoding: gzip\r\n";
    const std::string urlencoded = "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string post = "POST /insert-event.php";
    // Runs of one letter compress to a small fraction, so the Content-Length of the packed bodies
    // is far below the limit and only unpacking shows their size. The last two cases expect the
    // same code where no script reads the body.
    const std::vector<Malformed> cases = {
        {"a chunked event", withBody(post, form + chunks, chunked(event)), "HTTP/1.1 200"},
        {"a compressed event", withBody(post, form + packed + lengthOf(gzip(event)), gzip(event)),
         "HTTP/1.1 200"},
        {"a chunked form over 1 MiB", withBody(post, form + chunks, chunked(large)), "HTTP/1.1 413"},
        {"a compressed form over 1 MiB", withBody(post, form + packed + lengthOf(gzip(large)), gzip(large)),
         "HTTP/1.1 413"},
        {"a compressed and chunked form over 1 MiB",
         withBody(post, form + packed + chunks, chunked(gzip(large))), "HTTP/1.1 413"},
        {"a compressed urlencoded body over 1 MiB",
         withBody("POST /notification-accept.php",
                  urlencoded + packed + lengthOf(gzip(std::string(1 << 21, 'a'))),
                  gzip(std::string(1 << 21, 'a'))),
         "HTTP/1.1 413"},
        {"a chunked body on a GET", withBody("GET /", chunks, chunked(large)), "HTTP/1.1 413"},
        {"a compressed body outside the scripts",
         withBody("POST /a/b", packed + lengthOf(gzip(large)), gzip(large)), "HTTP/1.1 413"},
    };
    // The same event sent twice is stored once.
    expectStatusesAndOneStoredEvent(cases);
}

TEST_P(ServerHttp, RandomlyDamagedFormsNeverStopTheServer) {
    // The form's parts are damaged; the request around them stays whole, so every answer comes
    // at once instead of after the server's read time limit.
    const std::string valid = part("data", "{}") + part("device_id", "d") + part("time", "1") +
                              part("type", "level failed") + part("version", "1") + "--XX--\r\n";
    // The fixed seed makes a build repeat the same damage on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(20261224);
    const int port = portOf(server->url());
    for (int round = 0; round < 150; ++round) {
        std::string damaged = valid;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int change = 0; change < changes; ++change) {
            // The form cannot run empty, which would make this a division by zero: 8 changes
            // remove at most 8 * 16 = 128 bytes, and the five parts are more than 250 long.
            const size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0:
                    damaged[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    damaged.erase(at, 1 + random() % 16);
                    break;
                default:
                    damaged.insert(at, std::string(1 + random() % 4, static_cast<char>(random() % 256)));
            }
        }
        const std::string status = rawExchange(port, multipart(damaged));
        // Damage may leave the form valid, so no particular code is expected; an answer, if one
        // comes, has to be HTTP.
        EXPECT_TRUE(status.empty() || status.rfind("HTTP/1.1 ", 0) == 0) << status;
    }
    EXPECT_EQ(HttpClient::perform(HttpRequest::get(server->url())).responseCode, 200);
    EXPECT_EQ(server->stop(), 0);
}

TEST_P(ServerHttp, TheStatusPageShowsTheUploadedStatistics) {
    // Device d2 sends two rows with the same 4 attempts and 1 win. The page is expected to count
    // those once per device, 2 wins in 6 attempts or 33.3%, but scores and stars once per row.
    for (const auto& [device, stars, score] :
         {std::tuple{"d1", "3", "900"}, {"d2", "1", "300"}, {"d2", "2", "500"}}) {
        ASSERT_TRUE(postData(server->url() + "insert-level-stat.php",
                             {{"attempts", device == std::string("d1") ? "2" : "4"},
                              {"device_id", device},
                              {"number", "7"},
                              {"score", score},
                              {"stars", stars},
                              {"time", "60.000000"},
                              {"version", "1"},
                              {"wins", "1"}}));
    }
    // An id that is markup itself. The check for it below also means that the page can hold no
    // plain script tag of its own.
    ASSERT_TRUE(postData(server->url() + "insert-test-device.php", {{"device_id", "<script>"}}));
    const HttpResponse page = HttpClient::perform(HttpRequest::get(server->url()));
    ASSERT_EQ(page.responseCode, 200);
    // Attempts 2 + 4, wins 1 + 1, median of 300, 500, 900, one row each of 1, 2 and 3 stars.
    EXPECT_NE(page.body.find("<tr data-level=\"7\"><td>7</td><td>6</td><td>2</td><td>33.3%</td><td>500</td>"
                             "<td>0.0%</td><td>33.3%</td><td>33.3%</td><td>33.3%</td></tr>"),
              std::string::npos)
        << page.body;
    EXPECT_NE(page.body.find("<svg id=\"win-rate-plot\""), std::string::npos);
    EXPECT_EQ(page.body.find("<script>"), std::string::npos) << "device ids are escaped";
    EXPECT_EQ(page.body.find("src="), std::string::npos) << "the page loads nothing from outside";
}

TEST_P(ServerHttp, SigtermFinishesTheRequestInFlightAndExitsZero) {
    const std::string request = multipart(part("data", "{}") + part("device_id", "d") + part("time", "1") +
                                          part("type", "level failed") + part("version", "1") + "--XX--\r\n");
    const int connection = connectToLocalServer(portOf(server->url()));
    ASSERT_GE(connection, 0);
    // Half of the request lies past the head and inside the form, so the server has a request
    // begun but not complete when it is told to stop.
    const size_t half = request.size() / 2;
    send(connection, request.data(), half, MSG_NOSIGNAL);
    // Gives the server time to read the first half; the same wait after stop() is called lets the
    // signal arrive before the rest is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    int status = -2;
    // stop() waits for the exit, which waits for the rest of the request; called on this thread it
    // would block before that could be sent.
    std::thread stopping([&] { status = server->stop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    send(connection, request.data() + half, request.size() - half, MSG_NOSIGNAL);
    char answer[32] = {};
    recv(connection, answer, sizeof answer - 1, 0);
    close(connection);
    // Joined before the checks: status is written by that thread, and a thread still joinable at
    // the end of its scope ends the program.
    stopping.join();

    EXPECT_EQ(std::string(answer).substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM event"), std::vector<std::string>{"1"});
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerHttp, ::testing::Values("sqlite", "postgresql"), backendName);

/// Runs the server binary with arguments and returns its exit status and standard output.
std::pair<int, std::string> runServer(const std::string& arguments) {
    // A shell splits the arguments, so quotes in them work as typed: --request-key '' passes an
    // empty value.
    const std::string command = GameServerProcess::binary() + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    // Reads until the output is closed, so the arguments must be ones the server exits on; one
    // that kept running would hang the test.
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    // -1 stands for a pipe that did not open or a shell ended by a signal, so neither can pass for
    // an expected exit status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(ServerCommandLine, HelpUsageErrorsAndAnUnusableDatabase) {
    const auto [helpStatus, help] = runServer("--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_NE(help.find("Usage: vialora-server [--bind ADDR] [--port P]"), std::string::npos);
    // Exit status 2 stands for arguments that cannot be used, a missing config file included; a
    // database that cannot be used gives 1.
    for (const char* wrong :
         {"--port 70000", "--port", "--frobnicate", "--time-window -5", "--request-key ''", "--workers 0",
          "--workers 5000", "--fill-demo 0", "--fill-demo many", "--request-timeout 0", "--idle-timeout x",
          "--max-connections-per-address -1"}) {
        EXPECT_EQ(runServer(wrong).first, 2) << wrong;
    }
    EXPECT_EQ(runServer("--config /nonexistent/server.conf").first, 2);
    EXPECT_EQ(runServer("--port 0 --db mysql://x").first, 1);
    EXPECT_EQ(runServer("--port 0 --db sqlite:/nonexistent/folder/x.db").first, 1);
}

TEST(ServerCommandLine, TheSqliteFileIsCreatedOnFirstStartAndKeptAcrossRestarts) {
    // Declared before both servers, so it is destroyed after them and the file outlives the
    // restart.
    TempDir dir;
    const std::string db = "sqlite:" + dir.path() + "new.db";
    {
        GameServerProcess first({"--db", db});
        ASSERT_TRUE(first.ok()) << first.failure();
        ASSERT_TRUE(postData(first.url() + "insert-test-device.php", {{"device_id", "kept"}}));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "new.db"));
    GameServerProcess second({"--db", db});
    ASSERT_TRUE(second.ok()) << second.failure();
    // The id was sent to the first server only, so the second must have read it from the file.
    EXPECT_NE(HttpClient::perform(HttpRequest::get(second.url())).body.find("<td>kept</td>"),
              std::string::npos);
}

}  // namespace
