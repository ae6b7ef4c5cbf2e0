// An upload's form is read as its bytes arrive, in pieces of any size: the fields must not depend
// on where the pieces break, a value that looks like the start of a boundary must stay whole, and
// a body that is not a well-formed form must be refused rather than read in part.
#include <gtest/gtest.h>

#include "MultipartForm.h"

namespace {

const std::string kFormBoundary = "b0und";

// The line end after the value belongs to the boundary that follows, not to the value. More
// headers can be passed inside the disposition, separated by a line end, as the blank line comes
// only after it.
std::string formPart(const std::string& disposition, const std::string& value) {
    return "--" + kFormBoundary + "\r\n" + disposition + "\r\n\r\n" + value + "\r\n";
}

// The last line end is part of the form: without it the form does not count as complete.
const std::string kFormEnd = "--" + kFormBoundary + "--\r\n";

/// Feeds the body in pieces of `piece` bytes; the fields when it is a whole, well-formed form.
std::optional<ScriptFields> readFormInPieces(const std::string& body, size_t piece) {
    FieldCollector fields;
    MultipartForm form(kFormBoundary, fields);
    // The step must be at least 1 for a body with bytes in it, or the loop would not advance. The
    // last slice may be shorter, as substr stops at the end.
    for (size_t at = 0; at < body.size(); at += piece) {
        const std::string slice = body.substr(at, piece);
        if (!form.feed(slice.data(), slice.size())) {
            return std::nullopt;
        }
    }
    // A body cut off early need not make any single piece fail, so completeness is asked only
    // after the last one. The collector's own problem is checked as well, since the form can be
    // whole while its fields are not acceptable.
    if (!form.complete() || fields.problem() != FieldsProblem::None) {
        return std::nullopt;
    }
    return fields.fields();
}

TEST(MultipartForm, TheFieldsDoNotDependOnWhereTheBytesBreak) {
    // The first value holds a line end and "--b0un", one byte short of the boundary, so a reader
    // that has begun to match must give those bytes back to the value. The other parts vary the
    // header's case and spacing, add a content type, and carry file names that must not change the
    // field's name. Text after the closing boundary is ignored.
    const std::string body =
        formPart(R"(Content-Disposition: form-data; name="data")", "{\"a\":1}\r\n--b0un\r\n-- b0und") +
        formPart("content-disposition:form-data;name=\"type\"\r\nContent-Type: text/plain",
                 "level completed") +
        formPart(R"(Content-Disposition: form-data; name="save"; filename="save.json")", "") +
        formPart(R"(Content-Disposition: form-data; name="x"; filename*=UTF-8''a.txt)", "\r\n") + kFormEnd +
        "epilogue";
    const ScriptFields expected = {{"data", "{\"a\":1}\r\n--b0un\r\n-- b0und"},
                                   {"type", "level completed"},
                                   {"save", ""},
                                   {"x", "\r\n"}};
    // Single bytes put a break at every position, 2 and 7 let breaks fall inside a boundary line,
    // and 64 holds whole boundaries.
    for (const size_t piece : {body.size(), size_t{1}, size_t{2}, size_t{7}, size_t{64}}) {
        const auto fields = readFormInPieces(body, piece);
        ASSERT_TRUE(fields) << "pieces of " << piece;
        EXPECT_EQ(*fields, expected) << "pieces of " << piece;
    }
}

TEST(MultipartForm, RefusesWhatIsNotAWellFormedForm) {
    const std::string name = R"(Content-Disposition: form-data; name="n")";
    // Two cases sit just beyond a size limit: a file name of 9000 bytes exceeds the 8192 allowed
    // for a header line, and the long value exceeds kMaxFieldBytes by one byte.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"text before the first boundary", "x\r\n" + formPart(name, "1") + kFormEnd},
        {"another boundary", "--other\r\n" + name + "\r\n\r\n1\r\n--other--\r\n"},
        {"no closing boundary", formPart(name, "1")},
        {"a closing boundary without its line end", formPart(name, "1") + "--" + kFormBoundary + "--"},
        {"text after a part's boundary", formPart(name, "1") + "--" + kFormBoundary + "x\r\n" + kFormEnd},
        {"a part without a name", formPart("Content-Type: text/plain", "1") + kFormEnd},
        {"another header", formPart(name + "\r\nContent-Transfer-Encoding: base64", "1") + kFormEnd},
        {"not form-data", formPart(R"(Content-Disposition: attachment; name="n")", "1") + kFormEnd},
        {"an unquoted name", formPart("Content-Disposition: form-data; name=n", "1") + kFormEnd},
        {"text after the name", formPart(name + " x", "1") + kFormEnd},
        {"a header line past 8 KiB",
         formPart(name + "; filename=\"" + std::string(9000, 'f') + "\"", "1") + kFormEnd},
        {"a name given twice", formPart(name, "1") + formPart(name, "2") + kFormEnd},
        {"a value past the field limit", formPart(name, std::string(kMaxFieldBytes + 1, 'v')) + kFormEnd},
    };
    for (const auto& refused : cases) {
        // Pieces of three bytes repeat the refusals with the flaw split up, so that a bad form is
        // not accepted merely because it arrived slowly.
        for (const size_t piece : {refused.body.size(), size_t{3}}) {
            EXPECT_FALSE(readFormInPieces(refused.body, piece)) << refused.what << ", pieces of " << piece;
        }
    }
}

TEST(MultipartForm, TheBoundaryComesFromTheContentType) {
    EXPECT_EQ(multipartBoundary("multipart/form-data; boundary=abc"), "abc");
    // The quotes are taken off and the space inside them stays; an empty boundary below counts the
    // same as none.
    EXPECT_EQ(multipartBoundary("multipart/form-data; boundary=\"a b\""), "a b");
    EXPECT_EQ(multipartBoundary("multipart/form-data; boundary="), std::nullopt);
    EXPECT_EQ(multipartBoundary("multipart/form-data"), std::nullopt);
}

}  // namespace
