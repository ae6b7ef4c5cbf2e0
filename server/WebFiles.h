#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

/// The built web game, served from one folder under "/play/" (see the README's "Game server"):
/// "/play" redirects to "/play/", a path ending in "/" serves that folder's index.html, GET and
/// HEAD answer with the file's type, an ETag (304 when If-None-Match names it) and its caching
/// rule, and a "NAME.br" or "NAME.gz" beside the file is sent instead when Accept-Encoding takes
/// it. Only files inside the folder are served: no "..", no hidden names, no symbolic link that
/// leads out of it.
///
///     const auto web = WebFiles::open("build/web/dist", false, error);
///     HttpFrontend frontend(scripts, store, "sqlite", limits, &*web);
class WebFiles {
public:
    /// The folder's files, or nothing with the reason in error when it is not a readable folder.
    /// crossOriginIsolated adds the headers a page needs for shared memory between threads
    /// (Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy) to every answer.
    static std::optional<WebFiles> open(const std::filesystem::path& folder, bool crossOriginIsolated,
                                        std::string& error);

    /// Adds the routes under "/play"; they must come before any route that takes "/play" too.
    void addRoutes(httplib::Server& server) const;

    /// The file a path below "/play/" names ("" is the index), or nothing when it is missing,
    /// not a regular file or outside the folder.
    std::optional<std::filesystem::path> fileAt(const std::string& relativePath) const;

private:
    WebFiles(std::filesystem::path folder, bool crossOriginIsolated)
        : folder_(std::move(folder)), crossOriginIsolated_(crossOriginIsolated) {}

    /// The answer to a GET or HEAD of "/play/<matches[1]>".
    void answer(const httplib::Request& request, httplib::Response& response) const;

    std::filesystem::path folder_;  ///< Canonical: symbolic links resolved.
    bool crossOriginIsolated_ = false;
};
