#pragma once

#include <chrono>
#include <cstddef>

/// How long and how many connections a client may hold the server's workers.
struct ConnectionLimits {
    /// From a request's first byte to the end of its body; a client sending a header line now
    /// and then (to hold a worker for ever) is cut off here.
    std::chrono::milliseconds requestDeadline{10'000};
    /// How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{5'000};
    /// Connections one address may hold at once (0: no cap, for a server behind a proxy).
    size_t connectionsPerAddress = 32;
    /// The most worker threads (--workers); they start as requests arrive. A request waiting
    /// for its commit steps aside and frees its worker, so a worker is only busy while it works
    /// or reads: 0 takes one per core the server may run on.
    size_t workers = 0;
};
