#pragma once

#include <cstddef>
#include <string_view>

/// How much of a request the bytes received on a connection hold, so a worker is given the
/// connection only when it can answer without waiting on a slow client.
enum class Framing {
    Partial,     ///< More bytes are needed.
    Answerable,  ///< The head, and the body when its length is announced and within the limit.
};

/// Past this many bytes without its end a head is answerable: the library refuses it (a game's
/// request head takes a few hundred bytes).
constexpr size_t kMostHeadBytes = 64 * 1024;

/// The most of a body a waiting connection gathers; a longer one (a large cloud save) is read by
/// the worker, so the connections waiting at once hold little memory each.
constexpr size_t kMostBodyHeld = 64 * 1024;

/// A body sent in chunks or after an interim answer ("Expect: 100-continue"), or announced
/// longer than `mostBody`, is read by the worker within the request's deadline: its head alone
/// makes the request answerable.
///
///     requestFraming("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nab", kMostBodyHeld);  // Partial
Framing requestFraming(std::string_view received, size_t mostBody);
