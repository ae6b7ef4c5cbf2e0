#include "HttpFrontend.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <mutex>
#include <regex>
#include <unordered_map>

#include "FormFields.h"
#include "GuardedHttpServer.h"
#include "MultipartForm.h"
#include "RequestMetrics.h"
#include "ServerLog.h"
#include "StatusPage.h"
#include "WebFiles.h"

namespace {

// Without the last route's match the path is not a script.
const char* const kScriptPath = R"(/([A-Za-z0-9._-]+))";
const std::regex kScriptPattern(kScriptPath);

void answer(httplib::Response& response, const ScriptAnswer& scriptAnswer) {
    response.status = scriptAnswer.status;
    response.set_content(scriptAnswer.body, scriptAnswer.contentType.c_str());
}

void answerProblem(httplib::Response& response, FieldsProblem problem) {
    answer(response, problem == FieldsProblem::TooLarge ? ScriptAnswer{413, R"({"error":1})"}
                                                        : ScriptAnswer{400, R"({"error":1})"});
}

ScriptOrigin originOf(const httplib::Request& request) {
    return {request.method, request.remote_addr};
}

/// The query's parameters, a name given twice marking it malformed.
FieldCollector queryFields(const httplib::Request& request) {
    FieldCollector fields;
    for (const auto& [name, value] : request.params) {
        fields.add(name, value);
    }
    return fields;
}

/// Makes the library hand over a multipart body as it arrives instead of parsing it: it picks its
/// own parser by the request's Content-Type when the body is read, which the form's boundary has
/// been taken from. The request is the library's own, made for this exchange, so changing it here
/// is seen by nothing else.
void readRawBody(const httplib::Request& request) {
    auto& headers = const_cast<httplib::Headers&>(request.headers);
    const auto [first, last] = headers.equal_range("Content-Type");
    for (auto header = first; header != last; ++header) {
        header->second = "application/octet-stream";
    }
}

/// The form of a POST: multipart parts or a urlencoded body, read within the limits.
FieldCollector formFields(const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& read) {
    FieldCollector fields;
    bool complete = false;
    if (request.is_multipart_form_data()) {
        const auto boundary = multipartBoundary(request.get_header_value("Content-Type"));
        if (!boundary) {
            fields.markMalformed();
            return fields;
        }
        readRawBody(request);
        MultipartForm form(*boundary, fields);
        complete =
            read([&](const char* data, size_t size) { return form.feed(data, size); }) && form.complete();
    } else if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        std::string body;
        complete = read([&](const char* data, size_t size) {
            if (size > kMaxBodyBytes - body.size()) {
                fields.markTooLarge();
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (complete) {
            parseUrlEncoded(body, fields);
        }
    } else {
        fields.markMalformed();
        return fields;
    }
    if (!complete && fields.problem() == FieldsProblem::None) {
        // The body broke off, or the server's own limit (1 MiB) stopped it.
        if (response.status == 413) {
            fields.markTooLarge();
        } else {
            fields.markMalformed();
        }
    }
    return fields;
}

// The longest path answered. The library matches a path against each route's regular expression,
// which recurses once per character (some 560 bytes of stack each): a longer path is refused
// before routing, so a request's stack stays within its fiber's (see Fiber::kStackBytes). The
// game's own paths are a few dozen bytes.
constexpr size_t kMostPathBytes = 1024;

/// A body announced as too large is refused before any of it is read. The library reads the body
/// of anything but a script's POST whole before routing, limiting only its announced length: a
/// chunked or compressed body there could grow without end, and none of those requests takes a
/// body, so it is refused too. A script's POST is read through FieldCollector, which counts the
/// decoded bytes.
bool bodyIsRefusedUnread(const httplib::Request& request) {
    const std::string length = request.get_header_value("Content-Length");
    const bool isNumber = !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
    if (isNumber && (length.size() > 7 || std::stoul(length) > kMaxBodyBytes)) {
        return true;
    }
    const bool unbounded = request.has_header("Transfer-Encoding") || request.has_header("Content-Encoding");
    return unbounded && !(request.method == "POST" && std::regex_match(request.path, kScriptPattern));
}

using Clock = std::chrono::steady_clock;

/// When each request being answered had its head read: the pre-routing handler runs then, the
/// post-routing one at its answer. A request waiting for its commit may be answered on another
/// thread than the one that read it, so they are kept by request, not by thread; a request the
/// library refused before routing has none.
class RequestStarts {
public:
    void begin(const httplib::Request& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        starts_[&request] = Clock::now();
    }
    Clock::duration end(const httplib::Request& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = starts_.find(&request);
        if (found == starts_.end()) {
            return Clock::duration::zero();
        }
        const auto took = Clock::now() - found->second;
        starts_.erase(found);
        return took;
    }

private:
    std::mutex mutex_;
    // A request whose connection broke before its answer leaves its entry, which the next
    // request at that address replaces.
    std::unordered_map<const httplib::Request*, Clock::time_point> starts_;
};

RequestStarts requestStarts;

/// The name the request is counted under in the metrics.
std::string metricsName(const std::string& path) {
    if (path == "/") {
        return "status-page";
    }
    if (path == "/play" || path.rfind("/play/", 0) == 0) {
        return "play";
    }
    const std::string name = path.empty() ? "" : path.substr(1);
    return Scripts::knows(name) || name == "healthz" || name == "metrics" ? name : "other";
}

std::vector<std::string> countedNames() {
    std::vector<std::string> names = {"status-page", "healthz", "metrics", "play"};
    for (const char* script : Scripts::kNames) {
        names.emplace_back(script);
    }
    for (const char* script : AccountScripts::kNames) {
        names.emplace_back(script);
    }
    return names;
}

}  // namespace

HttpFrontend::HttpFrontend(Scripts& scripts, GameStore& store, std::string storageKind,
                           ConnectionLimits limits, const WebFiles* webGame)
    : server_(std::make_unique<GuardedHttpServer>(limits)),
      metrics_(std::make_unique<RequestMetrics>(countedNames())) {
    // The library's default shares the port with any other process (SO_REUSEPORT): a second
    // server on a taken port must fail instead. The socket is kept to widen its backlog.
    server_->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        answerWithoutDelay(socket);
        listeningSocket_ = socket;
    });
    keepConnections();
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        requestStarts.begin(request);
        if (request.path.size() > kMostPathBytes) {
            answer(response, {414, R"({"error":1})"});
            return httplib::Server::HandlerResponse::Handled;
        }
        if (bodyIsRefusedUnread(request)) {
            answer(response, {413, R"({"error":1})"});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Before the scripts' pattern, which would take these paths too.
    addServiceRoutes(store);
    if (webGame) {
        webGame->addRoutes(*server_);
    }
    server_->Get("/", [&store, storageKind](const httplib::Request&, httplib::Response& response) {
        const auto figures = store.statusFigures();
        if (!figures) {
            answer(response, {500, "storage failure", "text/plain"});
            return;
        }
        response.set_content(renderStatusPage(*figures, storageKind), "text/html; charset=utf-8");
    });
    server_->Get(kScriptPath, [&scripts](const httplib::Request& request, httplib::Response& response) {
        const FieldCollector fields = queryFields(request);
        if (fields.problem() != FieldsProblem::None) {
            answerProblem(response, fields.problem());
            return;
        }
        answer(response, scripts.run(request.matches[1], fields.fields(), originOf(request)));
    });
    server_->Post(kScriptPath, [&scripts](const httplib::Request& request, httplib::Response& response,
                                          const httplib::ContentReader& read) {
        if (!Scripts::knows(request.matches[1])) {
            answer(response, scripts.run(request.matches[1], {}));
            return;
        }
        const FieldCollector fields = formFields(request, response, read);
        if (fields.problem() != FieldsProblem::None) {
            answerProblem(response, fields.problem());
            return;
        }
        answer(response, scripts.run(request.matches[1], fields.fields(), originOf(request)));
    });
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            response.set_content(R"({"error":1})", "application/json");
        }
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            serverLog("a request failed inside the server");
            answer(response, {500, R"({"error":5})"});
        });
}

void HttpFrontend::addServiceRoutes(GameStore& store) {
    server_->Get("/healthz", [&store](const httplib::Request&, httplib::Response& response) {
        answer(response,
               store.answers() ? ScriptAnswer{200, R"({"error":0})"} : ScriptAnswer{503, R"({"error":5})"});
    });
    server_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(metrics_->text(), "text/plain; version=0.0.4; charset=utf-8");
    });
    // This runs once the answer is made, just before it is written, so a client that saw its
    // answer finds it counted. It records the request's path and status, never its fields.
    server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        metrics_->record(metricsName(request.path), response.status, requestStarts.end(request));
    });
}

HttpFrontend::~HttpFrontend() = default;

void HttpFrontend::answerWithoutDelay(int socket) {
    // The library writes an answer's headers and body as two segments. With Nagle's algorithm
    // the body waits for the acknowledgement of the headers, which a client on a kept-alive
    // connection delays by some 40 ms. Accepted connections inherit the option from here.
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void HttpFrontend::keepConnections() {
    // The library's default closes a connection after its fifth request, which makes a client
    // or proxy that keeps connections open a new one every few requests.
    server_->set_keep_alive_max_count(kRequestsPerConnection);
}

int HttpFrontend::bind(const std::string& address, int port) {
    const int bound = port == 0                              ? server_->bind_to_any_port(address)
                      : server_->bind_to_port(address, port) ? port
                                                             : -1;
    // The library listens with a backlog of 5, which resets connections when many players
    // connect at once; listening again on the same socket only widens the backlog.
    if (bound > 0 && listeningSocket_ >= 0) {
        ::listen(listeningSocket_, SOMAXCONN);
    }
    return bound;
}

bool HttpFrontend::serve() {
    return server_->listen_after_bind();
}

void HttpFrontend::stop() {
    server_->stop();
}
