#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

/// One HTTP request for the engine's client.
struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string body;  ///< POST only, sent as given ("a=1&b=2" or any text).
    /// POST only: when not empty, sent instead of body as a multipart form, one text part per
    /// field in the map's order.
    std::map<std::string, std::string> formFields;
    std::string contentType = "application/x-www-form-urlencoded";
    std::string tag;                 ///< Handed back with the response, for the caller to tell answers apart.
    double timeLimitSeconds = 15.0;  ///< Kept within 1 ms to 60 s (anything else is logged).

    static HttpRequest get(std::string url, std::string tag = "") {
        HttpRequest request;
        request.url = std::move(url);
        request.tag = std::move(tag);
        return request;
    }
    static HttpRequest post(std::string url, std::string body, std::string tag = "") {
        HttpRequest request = get(std::move(url), std::move(tag));
        request.method = Method::Post;
        request.body = std::move(body);
        return request;
    }
    static HttpRequest form(std::string url, std::map<std::string, std::string> fields,
                            std::string tag = "") {
        HttpRequest request = post(std::move(url), "", std::move(tag));
        request.formFields = std::move(fields);
        return request;
    }
};

/// The answer to one request. A transfer that failed (refused, timed out, bad address) has
/// succeeded false, responseCode 0 and an error text; an HTTP error status is a completed
/// transfer with that code.
struct HttpResponse {
    std::string tag;
    bool succeeded = false;
    long responseCode = 0;
    std::string body;
    std::string error;
};

/// Sends HTTP requests on a worker thread and hands each response to a callback on the main
/// thread, through the poster given at construction (the director's task queue in the game).
/// Only http and https addresses are fetched; every request has a time limit and an answer of at
/// most kMaxAnswerBytes (a longer one fails the request). A POST never waits for a 100-continue
/// reply (its "Expect:" header is empty).
///
///     HttpClient client([&](auto task) { director.postToMainThread(std::move(task)); });
///     client.send(HttpRequest::get(url, "notifications"), [](const HttpResponse& r) { ... });
class HttpClient {
public:
    using Task = std::function<void()>;
    using MainThreadPoster = std::function<void(Task)>;
    using Callback = std::function<void(const HttpResponse&)>;

    /// The largest answer kept: the largest real one is a cloud-save document, which the server
    /// takes only up to its 1 MiB body limit.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    explicit HttpClient(MainThreadPoster postToMainThread);
    /// Waits for the request in flight (at most its time limit) and drops those not started.
    ~HttpClient();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request, Callback callback);

    /// Performs one request on the calling thread (used by the worker, and by code that is
    /// already on a worker thread of its own).
    static HttpResponse perform(const HttpRequest& request);

    /// Ends every transfer in flight, on any thread, within a moment (they fail with an error);
    /// those started later run as usual. The host calls it as the game closes, so closing never
    /// waits for a slow server.
    static void cancelTransfers();

private:
    struct Pending {
        HttpRequest request;
        Callback callback;
    };

    void workerLoop();

    MainThreadPoster postToMainThread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread worker_;
};
