/*
 * Formats into a local buffer, which cuts a message after 1023 characters, then writes whole lines
 * under one lock.
 */
#include "ServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

void serverLog(const char* format, ...) {
    static std::mutex mutex;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(stderr, "vialora-server: %s\n", line);
}
