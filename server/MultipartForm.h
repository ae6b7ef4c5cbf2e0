#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "FormFields.h"

/// Reads a multipart/form-data body as it arrives, giving each part to a FieldCollector (which
/// counts and limits the bytes). Strict: the body opens with its first boundary, a part's headers
/// are its Content-Disposition (form-data with a quoted name, perhaps a filename) and perhaps a
/// Content-Type, and the body ends with the closing boundary and its line end; anything else is
/// malformed. It reads the header lines itself rather than through a case-insensitive regular
/// expression, which took a tenth of an upload's CPU.
///
///     MultipartForm form(*multipartBoundary(contentType), fields);
///     bool ok = form.feed(data, size) && form.complete();
class MultipartForm {
public:
    MultipartForm(std::string boundary, FieldCollector& fields);

    /// Takes the next bytes of the body; false once the body is malformed or a limit is passed.
    bool feed(const char* data, size_t size);
    /// Whether the closing boundary was read.
    bool complete() const { return state_ == State::Done; }

private:
    enum class State { FirstBoundary, Headers, Body, AfterBoundary, Done };

    bool step();
    bool readHeaderLine();
    bool readBody();
    bool readAfterBoundary();

    FieldCollector& fields_;
    const std::string firstBoundary_;  // "--boundary\r\n"
    const std::string nextBoundary_;   // "\r\n--boundary"
    std::string pending_;              // bytes received and not yet taken
    size_t taken_ = 0;                 // of pending_
    std::string partName_;
    bool partNamed_ = false;
    State state_ = State::FirstBoundary;
};

/// The boundary named in a multipart Content-Type ("...; boundary=x" or boundary="x"); nothing
/// when it is missing or empty.
std::optional<std::string> multipartBoundary(const std::string& contentType);

/// The field name of a part's Content-Disposition line; nothing when the line is not
/// `Content-Disposition: form-data; name="..."` with perhaps a filename after it.
std::optional<std::string> dispositionName(std::string_view line);
