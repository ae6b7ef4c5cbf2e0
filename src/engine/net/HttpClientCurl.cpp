// The desktop's transfers, through libcurl.
#include <curl/curl.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTimeLimit.h"
#include "platform/Log.h"

namespace {

// perform may run on several threads at once, so the first to arrive initialises libcurl while the
// others wait.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Raised by cancelTransfers(); a transfer begun under an older value ends at its next progress call.
std::atomic<unsigned> cancelGeneration{0};

/// What the callbacks of one transfer share with it.
struct Transfer {
    // Points at the response's body in perform, which outlives the transfer.
    std::string* body;
    // The value of cancelGeneration when the transfer began.
    unsigned generation;
    // Tells an oversized answer from other write failures, which libcurl reports with the same
    // code.
    bool tooLarge = false;
};

size_t appendToBody(char* data, size_t size, size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    // The body never holds more than the limit, so the subtraction below cannot wrap. With
    // 1,048,000 bytes held, a block of 576 still fits and one of 577 does not.
    const size_t bytes = size * count;
    // A server answering without end must not fill the memory: the transfer fails instead.
    if (bytes > HttpClient::kMaxAnswerBytes - transfer.body->size()) {
        transfer.tooLarge = true;
        // Any count other than the one handed over makes libcurl end the transfer with a write
        // error.
        return 0;
    }
    // An exception must not cross libcurl; a body that cannot grow aborts the transfer instead.
    try {
        transfer.body->append(data, bytes);
    } catch (const std::bad_alloc&) {
        Log::print("not enough memory (realloc returned NULL)");
        return 0;
    }
    return bytes;
}

int abortWhenCancelled(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<const Transfer*>(userData);
    // A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. Testing for a difference
    // rather than an order keeps this right even if the counter wraps.
    return cancelGeneration.load() != transfer.generation ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlForm = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

/// The fields as a multipart form of text parts, or nothing when libcurl cannot build it.
CurlForm makeForm(CURL* curl, const std::map<std::string, std::string>& fields) {
    CurlForm form(curl_mime_init(curl), curl_mime_free);
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = form ? curl_mime_addpart(form.get()) : nullptr;
        // The value goes with its length, so it may hold zero bytes; the name ends at its first
        // one. On failure the parts built so far are freed with the form.
        if (!part || curl_mime_name(part, name.c_str()) != CURLE_OK ||
            curl_mime_data(part, value.data(), value.size()) != CURLE_OK) {
            return CurlForm(nullptr, curl_mime_free);
        }
    }
    return form;
}

}  // namespace

void HttpClient::cancelTransfers() {
    // A transfer begun at 0 now reads 1 and ends; one begun afterwards records 1 and runs on.
    ++cancelGeneration;
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    initialiseCurlOnce();
    HttpResponse response;
    response.tag = request.tag;

    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        response.error = "unable to start a transfer";
        return response;
    }
    // Starts empty so that a failure without a detailed message can be told apart below.
    char errorText[CURL_ERROR_SIZE] = "";
    // The limit must stay above zero, since libcurl takes a timeout of 0 as no limit on the
    // transfer. The same value bounds the connection phase and the whole transfer.
    const long timeLimitMs = httpTimeLimitMilliseconds(request.timeLimitSeconds);
    // The web-only and time-limit promises rest on these; a libcurl that does not take them
    // gets no transfer at all.
    const CURLcode guards[] = {
        curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeLimitMs),
        curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeLimitMs),
    };
    for (const CURLcode guard : guards) {
        if (guard != CURLE_OK) {
            response.error = std::string("unable to restrict the transfer: ") + curl_easy_strerror(guard);
            return response;
        }
    }
    curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    // The generation is taken before the transfer starts, so a cancellation from here on is
    // noticed.
    Transfer transfer{&response.body, cancelGeneration.load()};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this line abortWhenCancelled would never run.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, abortWhenCancelled);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);

    struct curl_slist* headers = nullptr;
    CurlForm form(nullptr, curl_mime_free);
    // Form fields win over body. No Content-Type is set in this branch because libcurl writes its
    // own, with the boundary it chose; contentType serves only the branch below.
    if (request.method == HttpRequest::Method::Post && !request.formFields.empty()) {
        form = makeForm(curl.get(), request.formFields);
        if (!form) {
            response.error = "unable to build the form";
            return response;
        }
        // A name with nothing after its colon tells libcurl to leave that header out.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());
    } else if (request.method == HttpRequest::Method::Post) {
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
        // libcurl keeps only the pointer, so request.body must stay unchanged until the transfer
        // ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    } else {
        // Only a GET follows redirects, and a sixth one fails it. A POST answered with a redirect
        // completes with that 3xx code.
        curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    }

    const CURLcode result = curl_easy_perform(curl.get());
    // libcurl does not copy the header list, so it is freed only after the transfer; for a GET it
    // is null, which is allowed.
    curl_slist_free_all(headers);
    if (result != CURLE_OK) {
        // The size test comes first because libcurl itself would only speak of a failed write.
        // After it come cancellation, then the detailed message, then the general text for the
        // code.
        response.error = transfer.tooLarge                     ? "the answer is larger than 1 MiB"
                         : result == CURLE_ABORTED_BY_CALLBACK ? "cancelled as the game closes"
                         : errorText[0]                        ? errorText
                                                               : curl_easy_strerror(result);
        // Drops what arrived before the failure, so a caller never gets part of an answer.
        response.body.clear();
        return response;
    }
    // A status such as 404 also arrives here, as libcurl is not told to fail on it; callers must
    // check responseCode.
    response.succeeded = true;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.responseCode);
    return response;
}
