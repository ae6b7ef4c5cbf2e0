// The browser's transfers, through its fetch. They run on the client's worker thread, which may
// wait for an answer (a synchronous fetch is allowed off the page's main thread).
#include <emscripten/fetch.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTimeLimit.h"
#include "platform/DesktopBrowser.h"

namespace {

std::string formBoundary() {
    static thread_local std::mt19937 random{std::random_device{}()};
    return "vialora-form-" + std::to_string(random()) + std::to_string(random());
}

/// The fields as a multipart form of text parts.
std::string formBody(const std::map<std::string, std::string>& fields, const std::string& boundary) {
    std::string body;
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                value + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

}  // namespace

void HttpClient::cancelTransfers() {
    // A page that goes away ends its own fetches; the browser's game never closes otherwise.
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    if (!DesktopBrowser::isWebAddress(request.url)) {
        response.error = "only http and https addresses are fetched";
        return response;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    attributes.attributes =
        EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = static_cast<unsigned long>(httpTimeLimitMilliseconds(request.timeLimitSeconds));

    std::string body;
    std::string contentType;
    if (request.method == HttpRequest::Method::Post) {
        std::strcpy(attributes.requestMethod, "POST");
        if (request.formFields.empty()) {
            body = request.body;
            contentType = request.contentType;
        } else {
            const std::string boundary = formBoundary();
            body = formBody(request.formFields, boundary);
            contentType = "multipart/form-data; boundary=" + boundary;
        }
        attributes.requestData = body.data();
        attributes.requestDataSize = body.size();
    } else {
        std::strcpy(attributes.requestMethod, "GET");
    }
    const std::vector<const char*> headers =
        contentType.empty() ? std::vector<const char*>{nullptr}
                            : std::vector<const char*>{"Content-Type", contentType.c_str(), nullptr};
    attributes.requestHeaders = headers.data();

    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, request.url.c_str());
    if (!fetch) {
        response.error = "unable to start a transfer";
        return response;
    }
    // A transfer that never reached the server (refused, timed out, blocked) has no status.
    if (fetch->status == 0) {
        response.error = fetch->statusText[0] ? fetch->statusText : "the server could not be reached";
    } else if (fetch->numBytes > kMaxAnswerBytes) {
        response.error = "the answer is larger than 1 MiB";
    } else {
        response.succeeded = true;
        response.responseCode = fetch->status;
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    return response;
}
