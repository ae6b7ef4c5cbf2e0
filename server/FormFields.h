#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Scripts.h"

/// The limits of what a request may carry.
constexpr size_t kMaxBodyBytes = 1024 * 1024;
constexpr size_t kMaxFieldBytes = 64 * 1024;

/// Why a request's fields could not be read.
enum class FieldsProblem { None, Malformed, TooLarge };

/// Collects fields by name: a name given twice is malformed, a value over kMaxFieldBytes too large.
class FieldCollector {
public:
    bool add(const std::string& name, std::string value);
    /// Appends to the value of the field added last (multipart parts arrive in pieces).
    bool appendToLast(const char* data, size_t size);

    void markMalformed() { problem_ = FieldsProblem::Malformed; }
    void markTooLarge() { problem_ = FieldsProblem::TooLarge; }
    FieldsProblem problem() const { return problem_; }
    const ScriptFields& fields() const { return fields_; }

private:
    ScriptFields fields_;
    std::string last_;
    FieldsProblem problem_ = FieldsProblem::None;
};

/// Decodes "a=1&b=%20+x" ('+' is a space; an empty pair, as a trailing '&' leaves, is skipped).
/// A bad escape is malformed.
void parseUrlEncoded(const std::string& text, FieldCollector& fields);

/// The percent-decoding of one name or value; nothing when an escape is not two hex digits.
std::optional<std::string> percentDecode(const std::string& text, bool plusIsSpace);
