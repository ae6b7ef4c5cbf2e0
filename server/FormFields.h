#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Scripts.h"

/// The limits of what a request may carry.
constexpr size_t kMaxBodyBytes = 1024 * 1024;
constexpr size_t kMaxFieldBytes = 64 * 1024;
constexpr size_t kFieldOverheadBytes = 64;

/// Why a request's fields could not be read.
enum class FieldsProblem { None, Malformed, TooLarge };

/// Collects fields by name: a name given twice is malformed, a value over kMaxFieldBytes or fields
/// over kMaxBodyBytes in all too large. The bytes are counted as they arrive, after any chunked or
/// compressed transfer is undone, so neither slips past the limits; each field is charged
/// kFieldOverheadBytes besides its name and value, as its boundary and header took at least that.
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
    bool withinBody(size_t size);

    ScriptFields fields_;
    std::string last_;
    size_t bytes_ = 0;
    FieldsProblem problem_ = FieldsProblem::None;
};

/// Decodes "a=1&b=%20+x" ('+' is a space; an empty pair, as a trailing '&' leaves, is skipped).
/// A bad escape is malformed.
void parseUrlEncoded(const std::string& text, FieldCollector& fields);

/// The percent-decoding of one name or value; nothing when an escape is not two hex digits.
std::optional<std::string> percentDecode(const std::string& text, bool plusIsSpace);
