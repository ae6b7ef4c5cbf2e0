#pragma once

#include <string>

/// A TCP connection to a server on 127.0.0.1, with a 5 s receive limit, optionally from a given
/// loopback address (each of 127.0.0.0/8 is a client address of its own); -1 when it cannot
/// connect. The caller closes it.
///
///     const int connection = connectToLocalServer(port, "127.0.0.3");
int connectToLocalServer(int port, const std::string& from = "");

/// The port of a server's address ("http://127.0.0.1:8080/" gives 8080).
inline int portOf(const std::string& url) {
    return std::stoi(url.substr(url.rfind(':') + 1));
}
