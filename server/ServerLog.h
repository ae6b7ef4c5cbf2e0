#pragma once

/// The server's log: one line on standard error per call, printf-style, safe from any thread.
/// Never given a request key, a signature or a database password.
void serverLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
