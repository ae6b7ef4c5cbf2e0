/*
 * Performs an HTTP request in a background task and posts its response to the main thread.
 * Request, callback and response travel inside the lambdas, so nothing refers to the caller's
 * stack.
 */
#include "online/BackgroundRequest.h"

#include "engine/Director.h"
#include "platform/BackgroundTasks.h"

void requestInBackground(HttpRequest request, std::function<void(const HttpResponse&)> onMainThread) {
    BackgroundTasks::run([request = std::move(request), onMainThread = std::move(onMainThread)] {
        HttpResponse response = HttpClient::perform(request);
        Director::instance().postToMainThread(
            [onMainThread, response = std::move(response)] { onMainThread(response); });
    });
}
