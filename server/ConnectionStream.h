#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

/// The library's view of one client's connection while a request on it is answered. Reads come
/// from the bytes already received first, then from the socket, each failing once the request's
/// deadline has passed; writes are gathered and sent together, so an answer's head and body
/// leave in one segment.
///
///     ConnectionStream stream(socket, received);
///     stream.startRequest(deadline);
///     server.process_request(stream, ...);
///     stream.finishRequest();  // sends what is gathered, keeps the unread bytes in `received`
class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    /// `received` holds the bytes read from the socket and not yet taken by a request; it
    /// must outlive the stream.
    ConnectionStream(int socket, std::string& received) : socket_(socket), received_(received) {}

    void startRequest(Clock::time_point deadline);
    /// Sends what is gathered and drops the bytes the request took; false when sending failed.
    bool finishRequest();

    /// True once a read of the current request found its deadline passed.
    bool timedOut() const { return timedOut_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return socket_; }

private:
    bool flush();
    bool receiveMore();

    const int socket_;
    std::string& received_;
    size_t taken_ = 0;  // bytes of received_ the current request has read
    std::string gathered_;
    Clock::time_point deadline_ = Clock::now();
    bool timedOut_ = false;
    bool broken_ = false;
};
