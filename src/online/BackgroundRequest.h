#pragma once

#include <functional>

#include "engine/net/HttpClient.h"

/// Sends a request on a thread of its own and hands the response to the main thread, where the
/// callback runs on a later frame. Nothing waits for it; the host waits for such threads before
/// the process ends.
///
///     requestInBackground(HttpRequest::get(url), [](const HttpResponse& response) { ... });
void requestInBackground(HttpRequest request, std::function<void(const HttpResponse&)> onMainThread);
