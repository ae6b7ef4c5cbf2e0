#pragma once

#include <chrono>
#include <string>
#include <string_view>

class AddressSlots;

/// One client's open connection: its socket (closed, and its address's slot given back, when the
/// object goes) and the bytes received of its next requests. One thread holds it at a time:
/// the connection loop while it waits for a request, a worker while one is answered.
struct ClientConnection {
    using Clock = std::chrono::steady_clock;

    /// Takes the accepted socket, and a slot of its address `from` already taken from `slots`.
    ClientConnection(int accepted, std::string from, AddressSlots& slots);
    ~ClientConnection();

    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    const int socket;
    const std::string address;
    /// Bytes read and not yet taken by a request.
    std::string received;
    /// Since the first byte of its next request came, or, while none has, since it began to wait.
    Clock::time_point since = Clock::now();
    bool requestBegun = false;
    size_t served = 0;
    /// Whether the connection loop watches the socket already.
    bool watched = false;

    /// Whether the client has sent bytes the server has not read yet.
    bool bytesWaiting() const;

private:
    AddressSlots& slots_;
};

/// Sends a last answer without waiting ("429 Too Many Requests"), which says the server closes.
void sendClosingAnswer(int socket, std::string_view status);
