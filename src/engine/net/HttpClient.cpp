/*
 * Runs queued requests one at a time, in the order sent, on a single worker thread, and posts each
 * answer as a task for the main thread. The mutex guards the queue and the stop flag.
 */
#include "engine/net/HttpClient.h"

#include <memory>

// The worker starts at once, so worker_ must stay the last member, after all that workerLoop uses.
HttpClient::HttpClient(MainThreadPoster postToMainThread)
    : postToMainThread_(std::move(postToMainThread)), worker_([this] { workerLoop(); }) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpClient::send(HttpRequest request, Callback callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({std::move(request), std::move(callback)});
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    while (true) {
        Pending next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the lock released, so send never waits for a transfer.
        auto response = std::make_shared<HttpResponse>(perform(next.request));
        postToMainThread_([callback = std::move(next.callback), response] {
            if (callback) {
                callback(*response);
            }
        });
    }
}
