// The web game served under /play/: types, caching, precompressed siblings, conditional requests
// and a folder nothing leads out of, against a real vialora-server.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "GameServerProcess.h"
#include "LoopbackConnection.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// One parsed answer. The defaults double as the failure result: askServer returns them untouched
// when it cannot connect or gets no complete head, so status 0 never equals an expected code and
// the test fails on its comparison.
struct RawAnswer {
    int status = 0;
    // If a field name is repeated in the answer, the later value replaces the earlier one.
    std::map<std::string, std::string> headers;  ///< Names in lower case.
    std::string body;

    // Takes the name in lower case, as the map stores it. An absent header reads as "", so a test
    // that expects "" accepts a header that is missing or empty.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

std::string lowercase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// Sends the target as it stands (no client tidies "..") and reads the answer to its end.
RawAnswer askServer(int port, const std::string& target, const std::string& headers = "",
                    const std::string& method = "GET") {
    // "Connection: close" is what lets the receive loop below recognise the end of the answer. The
    // last "\r\n" closes the head, so each line passed in headers must bring its own "\r\n".
    const std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n";
    const int connection = connectToLocalServer(port);
    std::string bytes;
    if (connection >= 0) {
        send(connection, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t got = 0;
        // Ends at the server's close (0) or at an error (-1), and keeps whatever came before it.
        // Appending by length preserves the NUL bytes of a binary body.
        while ((got = recv(connection, buffer, sizeof buffer, 0)) > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
        }
        close(connection);
    }
    RawAnswer answer;
    const size_t headEnd = bytes.find("\r\n\r\n");
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    if (bytes.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) {
        return answer;
    }
    // "HTTP/1.1 " is nine characters long, so in "HTTP/1.1 404 Not Found" the digits are at 9 to
    // 11.
    answer.status = std::stoi(bytes.substr(9, 3));
    // Everything after the blank line, exactly as received: no transfer or content coding is
    // undone.
    answer.body = bytes.substr(headEnd + 4);
    size_t line = bytes.find("\r\n") + 2;
    while (line < headEnd) {
        // The last field's "\r\n" is the one found at headEnd, so line then becomes headEnd + 2
        // and the loop ends.
        const size_t end = bytes.find("\r\n", line);
        const std::string field = bytes.substr(line, end - line);
        const size_t colon = field.find(':');
        // For "Content-Length: 8" the colon is at 14 and the value starts at 16, giving
        // headers["content-length"] = "8".
        answer.headers[lowercase(field.substr(0, colon))] =
            field.substr(field.find_first_not_of(' ', colon + 1));
        line = end + 2;
    }
    return answer;
}

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    // An existing file is truncated, which lets a test rewrite a page. The temporary stream is
    // closed at the end of this statement, so the content is on its way to no buffer of ours when
    // the next request is sent.
    std::ofstream(file, std::ios::binary) << content;
}

/// A built web game in miniature, with a file and a folder beside it that must stay unreachable.
class WebGameServed : public ::testing::Test {
protected:
    // Lays out the folder first and starts the server last, because a server given a missing web
    // folder does not start.
    void SetUp() override {
        for (const auto& [name, content] : kFiles) {
            writeFile(web / name, content);
        }
        // The siblings are plain text, not real gzip or brotli data, so that the body alone tells
        // which of the three files was sent.
        writeFile(web / "vialora.js.gz", "js packed with gzip");
        writeFile(web / "vialora.js.br", "js packed with brotli");
        writeFile(web / ".hidden", "hidden");
        writeFile(root / "secret.txt", "secret");
        // Two ways out by symbolic link, one to the file itself and one to the folder that holds
        // it, then a link whose target stays inside web.
        fs::create_symlink(root / "secret.txt", web / "outside-link.txt");
        fs::create_directory_symlink(root, web / "outside-folder");
        fs::create_symlink(web / "vialora.js", web / "inside-link.js");
        server = start({});
        ASSERT_TRUE(server->ok()) << server->failure();
        port = portOf(server->url());
    }

    // Every server started here shares the database file and the web folder; extra options go
    // after the common ones. The caller owns the process object.
    std::unique_ptr<GameServerProcess> start(std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"--db", "sqlite:" + root.string() + "/server.db", "--web",
                                              web.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<GameServerProcess>(arguments);
    }

    // Names relative to web with their contents, used both to write the files and to check the
    // bodies. The wasm entry gives its length, 8, because its first byte is NUL and a plain
    // literal would become an empty string. The packed siblings and the forbidden files are left
    // out, since SetUp writes them separately.
    static inline const std::map<std::string, std::string> kFiles = {
        {"index.html", "<!doctype html><title>Vialora</title>"},
        {"sub/index.html", "<!doctype html><title>sub</title>"},
        {"vialora.js", "console.log('vialora');"},
        {"vialora.3f2a9c1b.wasm", std::string("\0asm\1\0\0\0", 8)},
        {"phone.5d41402a.data", "assets of the phone profile"},
        {"assets.json", R"({"phone":"phone.5d41402a.data"})"},
        {"manifest.webmanifest", R"({"name":"Vialora"})"},
        {"sw.js", "self.addEventListener('fetch', () => {});"},
        {"icon-192.png", "\x89PNG"},
        {"logo.svg", "<svg/>"},
        {"empty.txt", ""},
    };

    // Must stay the first member: root and web are initialised from it in declaration order, and
    // it is destroyed after server.
    TempDir dir;
    // dir.path() ends in a slash, which parent_path() removes: "/tmp/x/" becomes "/tmp/x".
    fs::path root = fs::path(dir.path()).parent_path();
    fs::path web = root / "web";
    std::unique_ptr<GameServerProcess> server;
    int port = 0;
};

TEST_F(WebGameServed, EachFileHasItsTypeAndCachingRule) {
    // Only the two names with a hexadecimal part between dots may be cached for a year (31536000 s
    // is 365 days). The others keep their name when their content changes, so they are "no-cache".
    const struct {
        const char* path;
        const char* type;
        const char* cacheControl;
    } cases[] = {
        {"index.html", "text/html; charset=utf-8", "no-cache"},
        {"vialora.js", "text/javascript; charset=utf-8", "no-cache"},
        {"vialora.3f2a9c1b.wasm", "application/wasm", "public, max-age=31536000, immutable"},
        {"phone.5d41402a.data", "application/octet-stream", "public, max-age=31536000, immutable"},
        {"assets.json", "application/json", "no-cache"},
        {"manifest.webmanifest", "application/manifest+json", "no-cache"},
        {"sw.js", "text/javascript; charset=utf-8", "no-cache"},
        {"icon-192.png", "image/png", "no-cache"},
        {"logo.svg", "image/svg+xml", "no-cache"},
        {"empty.txt", "text/plain; charset=utf-8", "no-cache"},
        {"sub/index.html", "text/html; charset=utf-8", "no-cache"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.path);
        const RawAnswer answer = askServer(port, std::string("/play/") + expected.path);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.header("content-type"), expected.type);
        EXPECT_EQ(answer.header("cache-control"), expected.cacheControl);
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
        EXPECT_EQ(answer.body, kFiles.at(expected.path));
        EXPECT_FALSE(answer.header("etag").empty());
        // The request names no accepted coding, so even vialora.js, which has packed siblings,
        // must come plain.
        EXPECT_EQ(answer.header("content-encoding"), "");
        EXPECT_EQ(answer.header("cross-origin-opener-policy"), "");
    }
}

TEST_F(WebGameServed, TheFolderAndItsSubfoldersAnswerWithTheirIndexAndTheBarePathRedirects) {
    EXPECT_EQ(askServer(port, "/play/").body, kFiles.at("index.html"));
    EXPECT_EQ(askServer(port, "/play/sub/").body, kFiles.at("sub/index.html"));
    // The page reads its testing parameters from the query, so the redirect keeps it.
    for (const auto& [target, location] :
         {std::pair{"/play", "/play/"}, std::pair{"/play?level=3&seed=7", "/play/?level=3&seed=7"}}) {
        // askServer follows no redirect, so the 301 and its location can be checked themselves.
        const RawAnswer answer = askServer(port, target);
        EXPECT_EQ(answer.status, 301) << target;
        EXPECT_EQ(answer.header("location"), location);
    }
}

TEST_F(WebGameServed, APrecompressedSiblingIsSentWhenTheBrowserTakesIt) {
    // With equal weights br wins over gzip, even when gzip is listed first, and "*" also gets br.
    // A weight of q=0 refuses a coding: "br;q=0, gzip;q=0.5" leaves gzip, and "gzip;q=0, identity"
    // leaves the plain file.
    const struct {
        const char* acceptEncoding;
        const char* coding;
        const char* body;
    } cases[] = {
        {"", "", "console.log('vialora');"},
        {"gzip", "gzip", "js packed with gzip"},
        {"gzip, deflate, br", "br", "js packed with brotli"},
        {"br;q=0, gzip;q=0.5", "gzip", "js packed with gzip"},
        {"*", "br", "js packed with brotli"},
        {"gzip;q=0, identity", "", "console.log('vialora');"},
    };
    std::vector<std::string> tags;
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.acceptEncoding);
        const RawAnswer answer = askServer(
            port, "/play/vialora.js", std::string("Accept-Encoding: ") + expected.acceptEncoding + "\r\n");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.header("content-encoding"), expected.coding);
        EXPECT_EQ(answer.header("content-type"), "text/javascript; charset=utf-8");
        // Expected on the plain answers too, because a cache must not give a stored plain copy to
        // a client that would have got another coding, or the reverse.
        EXPECT_EQ(answer.header("vary"), "Accept-Encoding");
        EXPECT_EQ(answer.body, expected.body);
        // The length is that of the variant sent, not of vialora.js.
        EXPECT_EQ(answer.header("content-length"), std::to_string(answer.body.size()));
        tags.push_back(answer.header("etag") + expected.coding);
    }
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_NE(tags[1], tags[2]);

    // A file without siblings is sent as it is, and nothing tells caches to keep codings apart.
    const RawAnswer wasm = askServer(port, "/play/vialora.3f2a9c1b.wasm", "Accept-Encoding: br, gzip\r\n");
    EXPECT_EQ(wasm.header("content-encoding"), "");
    EXPECT_EQ(wasm.header("vary"), "");
    EXPECT_EQ(wasm.body, kFiles.at("vialora.3f2a9c1b.wasm"));
}

TEST_F(WebGameServed, ARequestNamingTheCurrentTagGets304AndHeadSendsNoBody) {
    const RawAnswer first = askServer(port, "/play/vialora.3f2a9c1b.wasm");
    const std::string tag = first.header("etag");
    ASSERT_FALSE(tag.empty());
    // The tag alone, within a list, marked weak, and the wildcard that matches whatever the
    // current tag is.
    for (const std::string& ifNoneMatch : {tag, "\"other\", " + tag, "W/" + tag, std::string("*")}) {
        const RawAnswer again =
            askServer(port, "/play/vialora.3f2a9c1b.wasm", "If-None-Match: " + ifNoneMatch + "\r\n");
        EXPECT_EQ(again.status, 304) << ifNoneMatch;
        EXPECT_EQ(again.body, "");
        EXPECT_EQ(again.header("etag"), tag);
        EXPECT_EQ(again.header("cache-control"), "public, max-age=31536000, immutable");
    }
    // A tag that does not match gets the full answer.
    EXPECT_EQ(askServer(port, "/play/vialora.3f2a9c1b.wasm", "If-None-Match: \"other\"\r\n").status, 200);

    writeFile(web / "index.html", "<!doctype html><title>Vialora, rebuilt</title>");
    const std::string pageTag = askServer(port, "/play/").header("etag");
    // Rewritten while the server runs, possibly within the same second as the previous write. The
    // new page is also six bytes longer, and the tag of the old one must no longer match.
    writeFile(web / "index.html", "<!doctype html><title>Vialora, rebuilt again</title>");
    const RawAnswer changed = askServer(port, "/play/", "If-None-Match: " + pageTag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "<!doctype html><title>Vialora, rebuilt again</title>");

    const RawAnswer head = askServer(port, "/play/vialora.3f2a9c1b.wasm", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    // HEAD reports the size a GET would send, the wasm file's 8 bytes, though no body follows.
    EXPECT_EQ(head.header("content-length"), "8");
    EXPECT_EQ(head.header("content-type"), "application/wasm");
    EXPECT_EQ(head.body, "");
}

TEST_F(WebGameServed, NothingOutsideTheFolderIsServed) {
    // Covers parent steps written plainly and percent-encoded, both outward links, a dot file, an
    // empty path segment, a folder without its final slash, an encoded NUL and encoded
    // backslashes. Each gets the same 404 as the file that is simply missing.
    for (const char* target :
         {"/play/../server.db", "/play/%2e%2e/secret.txt", "/play/sub/../../secret.txt",
          "/play/..%2fsecret.txt", "/play/outside-link.txt", "/play/outside-folder/secret.txt",
          "/play/.hidden", "/play/sub//index.html", "/play/sub", "/play/missing.js", "/play/%00index.html",
          "/play/sub%5c..%5c..%5csecret.txt"}) {
        const RawAnswer answer = askServer(port, target);
        EXPECT_EQ(answer.status, 404) << target;
        // This would also fail if the 404 page repeated a target that contains the word.
        EXPECT_EQ(answer.body.find("secret"), std::string::npos) << target;
    }
    // A link that stays inside the folder is followed.
    EXPECT_EQ(askServer(port, "/play/inside-link.js").body, kFiles.at("vialora.js"));
}

TEST_F(WebGameServed, IsolationHeadersComeOnlyWhenAsked) {
    // A second server beside the fixture's own, which runs without the option and serves as the
    // comparison at the end.
    const auto isolated = start({"--web-isolation", "on"});
    ASSERT_TRUE(isolated->ok()) << isolated->failure();
    const RawAnswer answer = askServer(portOf(isolated->url()), "/play/");
    EXPECT_EQ(answer.header("cross-origin-opener-policy"), "same-origin");
    EXPECT_EQ(answer.header("cross-origin-embedder-policy"), "require-corp");
    EXPECT_EQ(askServer(port, "/play/").header("cross-origin-embedder-policy"), "");
}

// Uses no fixture, because WebGameServed requires a server that started.
TEST(WebGameFolder, AMissingFolderStopsTheServerWithAReason) {
    TempDir dir;
    GameServerProcess server(
        {"--db", "sqlite:" + dir.path() + "server.db", "--web", dir.path() + "no-such-folder"});
    EXPECT_FALSE(server.ok());
}

}  // namespace
