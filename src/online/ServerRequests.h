#pragma once

#include <map>
#include <string>

/// What one request to the game server came back with.
struct ServerAnswer {
    bool completed = false;  ///< The transfer ended with an answer (any HTTP status).
    long status = 0;         ///< The HTTP status; 0 when there was no answer.
    std::string body;

    /// The server took the message: a 2xx status and a JSON object whose "error" is 0. Anything
    /// else (an error status, a proxy's or captive portal's page, garbage) did not deliver it.
    bool accepted() const;
    /// The server answered that it will never take this message (a 4xx about the message itself,
    /// such as 400 or 413), so sending it again is pointless. Answers about the address, access or
    /// pace (401, 403, 404, 407, 408, 429), 5xx and failed transfers may change: not refused.
    bool refusedForGood() const;
};

/// Request primitives of the game server. Each call is a transfer of its own (no shared state),
/// blocking, with a time limit; call them from worker threads, never from the main thread.
///
///     std::map<std::string, std::string> fields = {{"device_id", id}, {"version", version}};
///     postData(GameData.serverUrl + "insert-test-device.php", fields);

/// Sends the fields as a multipart form (one text part per field, in the map's order) and
/// collects the answer. Logs "curl_easy_perform() failed: %s" when the transfer fails, and
/// "%lu bytes retrieved" and "response = %s" when it ends.
ServerAnswer postForm(const std::string& url, const std::map<std::string, std::string>& fields);

/// postForm, true only when the server accepted the message (see ServerAnswer::accepted).
bool postData(const std::string& url, const std::map<std::string, std::string>& fields);

/// A GET following redirects: the whole answer body, or "" when the transfer failed.
std::string getData(const std::string& url);
