#include "HttpFrontend.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "FormFields.h"
#include "ServerLog.h"
#include "StatusPage.h"
#include "WorkerPool.h"

namespace {

// Without the last route's match the path is not a script.
const char* const kScriptPath = R"(/([A-Za-z0-9._-]+))";

void answer(httplib::Response& response, const ScriptAnswer& scriptAnswer) {
    response.status = scriptAnswer.status;
    response.set_content(scriptAnswer.body, scriptAnswer.contentType.c_str());
}

void answerProblem(httplib::Response& response, FieldsProblem problem) {
    answer(response, problem == FieldsProblem::TooLarge ? ScriptAnswer{413, R"({"error":1})"}
                                                        : ScriptAnswer{400, R"({"error":1})"});
}

/// The query's parameters, a name given twice marking it malformed.
FieldCollector queryFields(const httplib::Request& request) {
    FieldCollector fields;
    for (const auto& [name, value] : request.params) {
        fields.add(name, value);
    }
    return fields;
}

/// The form of a POST: multipart parts or a urlencoded body, read within the limits.
FieldCollector formFields(const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& read) {
    FieldCollector fields;
    bool complete = false;
    if (request.is_multipart_form_data()) {
        complete = read([&](const httplib::MultipartFormData& part) { return fields.add(part.name, ""); },
                        [&](const char* data, size_t size) { return fields.appendToLast(data, size); });
    } else if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        std::string body;
        complete = read([&](const char* data, size_t size) {
            body.append(data, size);
            return body.size() <= kMaxBodyBytes;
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

}  // namespace

HttpFrontend::HttpFrontend(Scripts& scripts, GameStore& store, std::string storageKind, int workers)
    : server_(std::make_unique<httplib::Server>()) {
    // The library's default shares the port with any other process (SO_REUSEPORT): a second
    // server on a taken port must fail instead. The socket is kept to widen its backlog.
    server_->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        answerWithoutDelay(socket);
        listeningSocket_ = socket;
    });
    keepConnections(workers);
    server_->set_payload_max_length(kMaxBodyBytes);
    // A body announced as too large is refused before any of it is read.
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::string length = request.get_header_value("Content-Length");
        const bool isNumber = !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
        if (isNumber && (length.size() > 7 || std::stoul(length) > kMaxBodyBytes)) {
            answer(response, {413, R"({"error":1})"});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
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
        answer(response, scripts.run(request.matches[1], fields.fields()));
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
        answer(response, scripts.run(request.matches[1], fields.fields()));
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

HttpFrontend::~HttpFrontend() = default;

void HttpFrontend::answerWithoutDelay(int socket) {
    // The library writes an answer's headers and body as two segments. With Nagle's algorithm
    // the body waits for the acknowledgement of the headers, which a client on a kept-alive
    // connection delays by some 40 ms. Accepted connections inherit the option from here.
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void HttpFrontend::keepConnections(int workers) {
    // A kept-alive connection holds its worker until it closes or idles out, so the pool grows
    // to as many as the connections the server serves at once.
    server_->new_task_queue = [workers] { return new WorkerPool(static_cast<size_t>(workers)); };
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
