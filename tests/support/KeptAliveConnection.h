#pragma once

#include <string>

/// One HTTP/1.1 connection to a local server that stays open across requests, as a reverse
/// proxy or a browser keeps it: each exchange sends a whole request and reads one whole answer
/// (its Content-Length body).
///
///     KeptAliveConnection connection(port);
///     std::string answer = connection.exchange(KeptAliveConnection::eventUpload("d", "1"));
class KeptAliveConnection {
public:
    explicit KeptAliveConnection(int port);
    ~KeptAliveConnection();

    KeptAliveConnection(const KeptAliveConnection&) = delete;
    KeptAliveConnection& operator=(const KeptAliveConnection&) = delete;

    /// The answer's status line and body ("" when the connection failed or was closed); waits
    /// at most 5 s for it.
    std::string exchange(const std::string& request);
    /// Sends requests without waiting for their answers; false when the connection failed.
    bool send(const std::string& requests);
    /// The next answer to what was sent, as exchange() gives it.
    std::string answer();

    /// A multipart insert-event.php request of one event with this device and data.
    static std::string eventUpload(const std::string& deviceId, const std::string& data);

private:
    int socket_ = -1;
    std::string pending_;  ///< Bytes read past the last answer.
};
