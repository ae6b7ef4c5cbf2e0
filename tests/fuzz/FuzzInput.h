#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Log.h"

/// The fuzzer's bytes as the text a reader is given.
inline std::string fuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Keeps the readers' complaints about bad input off the fuzzer's output while it lives.
class QuietLog {
public:
    QuietLog() {
        Log::setSink([](const std::string&) {});
    }
};
