#include "WebFiles.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "ServerLog.h"
#include "WebFileKinds.h"

namespace fs = std::filesystem;

namespace {

const size_t kReadBlockBytes = 64 * 1024;

/// Whether a path below "/play/" stays inside the folder by its text: no "." or ".." part, no
/// hidden or empty part (a trailing "/" asks for the index), no backslash or NUL byte.
bool pathTextIsPlain(const std::string& relativePath) {
    if (relativePath.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
        return false;
    }
    std::stringstream parts(relativePath);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part[0] == '.') {
            return false;
        }
    }
    return true;
}

/// One stored form of a file: the file itself or a precompressed sibling.
struct Representation {
    fs::path file;
    std::string coding;  ///< "br", "gzip" or "" for the file as it is.
};

/// An ETag that changes with the file's size and modification time and differs per coding.
std::string entityTagOf(const std::string& coding, uintmax_t size, fs::file_time_type modified) {
    std::ostringstream tag;
    tag << '"' << std::hex << size << '-'
        << std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
    if (!coding.empty()) {
        tag << '-' << coding;
    }
    tag << '"';
    return tag.str();
}

/// Streams the file in blocks so a large wasm never sits whole in memory per request.
void streamFile(httplib::Response& response, const fs::path& file, uintmax_t size,
                const std::string& contentType) {
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    response.set_content_provider(
        static_cast<size_t>(size), contentType,
        [stream](size_t offset, size_t length, httplib::DataSink& sink) {
            char block[kReadBlockBytes];
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(block, static_cast<std::streamsize>(std::min(length, sizeof block)));
            const std::streamsize got = stream->gcount();
            return got > 0 && sink.write(block, static_cast<size_t>(got));
        });
}

void answerNotFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("not found\n", "text/plain; charset=utf-8");
}

}  // namespace

std::optional<WebFiles> WebFiles::open(const fs::path& folder, bool crossOriginIsolated, std::string& error) {
    std::error_code failure;
    const fs::path canonical = fs::canonical(folder, failure);
    if (failure || !fs::is_directory(canonical, failure)) {
        error = "the web game's folder " + folder.string() + " is not a readable folder";
        return std::nullopt;
    }
    return WebFiles(canonical, crossOriginIsolated);
}

std::optional<fs::path> WebFiles::fileAt(const std::string& relativePath) const {
    const bool asksForIndex = relativePath.empty() || relativePath.back() == '/';
    const std::string named = asksForIndex ? relativePath + "index.html" : relativePath;
    if (!pathTextIsPlain(named)) {
        return std::nullopt;
    }
    std::error_code failure;
    const fs::path file = fs::canonical(folder_ / named, failure);
    if (failure || !fs::is_regular_file(file, failure)) {
        return std::nullopt;
    }
    // A symbolic link inside the folder may lead anywhere: what it resolves to must be inside too.
    if (std::mismatch(folder_.begin(), folder_.end(), file.begin(), file.end()).first != folder_.end()) {
        return std::nullopt;
    }
    return file;
}

void WebFiles::addRoutes(httplib::Server& server) const {
    // The query stays: "/play?level=3" is "/play/?level=3", which the page reads.
    server.Get("/play", [](const httplib::Request& request, httplib::Response& response) {
        const size_t query = request.target.find('?');
        response.set_redirect("/play/" + (query == std::string::npos ? "" : request.target.substr(query)),
                              301);
    });
    server.Get(R"(/play/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
}

void WebFiles::answer(const httplib::Request& request, httplib::Response& response) const {
    const std::string relativePath = request.matches[1];
    const auto file = fileAt(relativePath);
    if (!file) {
        answerNotFound(response);
        return;
    }
    const bool askedForIndex = relativePath.empty() || relativePath.back() == '/';
    const std::string named = askedForIndex ? relativePath + "index.html" : relativePath;
    Representation chosen{*file, ""};
    for (const std::string& coding : acceptedPrecompressions(request.get_header_value("Accept-Encoding"))) {
        if (const auto packed = fileAt(named + (coding == "br" ? ".br" : ".gz"))) {
            chosen = {*packed, coding};
            break;
        }
    }
    std::error_code failure;
    const uintmax_t size = fs::file_size(chosen.file, failure);
    const auto modified = fs::last_write_time(chosen.file, failure);
    if (failure) {
        serverLog("the web game's file %s cannot be read", chosen.file.c_str());
        answerNotFound(response);
        return;
    }
    // Caches must keep each coding apart once any precompressed form exists.
    if (fileAt(named + ".br") || fileAt(named + ".gz")) {
        response.set_header("Vary", "Accept-Encoding");
    }
    const std::string fileName = file->filename().string();
    const std::string entityTag = entityTagOf(chosen.coding, size, modified);
    response.set_header("ETag", entityTag);
    response.set_header("Cache-Control", webCacheControl(fileName));
    response.set_header("X-Content-Type-Options", "nosniff");
    if (crossOriginIsolated_) {
        response.set_header("Cross-Origin-Opener-Policy", "same-origin");
        response.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    }
    if (!chosen.coding.empty()) {
        response.set_header("Content-Encoding", chosen.coding);
    }
    if (ifNoneMatchNames(request.get_header_value("If-None-Match"), entityTag)) {
        response.status = 304;
    } else if (size == 0) {
        response.set_content("", webContentType(fileName));
    } else {
        streamFile(response, chosen.file, size, webContentType(fileName));
    }
}
