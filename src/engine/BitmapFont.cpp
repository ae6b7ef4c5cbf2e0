/*
 * Reads a bitmap font's text description and lays out strings with it. The parser splits each line
 * into key=value pairs and lets the line's first word decide whether they describe the line
 * metrics, a page image, a character or a kerning pair. Layout then decodes the string, moves a
 * pen along each line using those tables, and only at the end, when the widest line and the line
 * count are known, aligns the lines and turns their offsets into positions with y pointing up. It
 * needs no textures: each placed glyph carries its page number, by which the texture is looked up
 * separately.
 */
#include "engine/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/Texture.h"
#include "platform/Log.h"

namespace {

// The key=value pairs of one line; values may be quoted and then hold spaces.
std::map<std::string, std::string> readPairs(const std::string& line, size_t from) {
    std::map<std::string, std::string> pairs;
    size_t at = from;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        // The key is all the text up to the next '='; a rest of the line without one ends the
        // scan.
        const size_t equals = line.find('=', at);
        if (equals == std::string::npos) {
            break;
        }
        const std::string key = line.substr(at, equals - at);
        at = equals + 1;
        std::string value;
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            // Without a closing quote the value runs to the end of the line. Stepping past the
            // quote can then put the position beyond the end, which the loop condition catches.
            const size_t end = close == std::string::npos ? line.size() : close;
            value = line.substr(at + 1, end - at - 1);
            at = end + 1;
        } else {
            const size_t end = std::min(line.find_first_of(" \t", at), line.size());
            value = line.substr(at, end - at);
            at = end;
        }
        pairs[key] = value;
    }
    return pairs;
}

// The whole value must be a decimal integer that fits an int: "12px", "1.5" and an empty value
// give nullopt, just as a missing key does. Callers therefore choose between a default and a
// refusal without telling the cases apart.
std::optional<int> readInt(const std::map<std::string, std::string>& pairs, const std::string& key) {
    const auto found = pairs.find(key);
    if (found == pairs.end()) {
        return std::nullopt;
    }
    int value = 0;
    const std::string& text = found->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Decodes UTF-8; a malformed byte stands for itself so that nothing is lost silently.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> codePoints;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // character, such as a stray continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Checking the length against the end of the text first keeps the loop below from reading
        // past it when a sequence is cut off.
        bool valid = length > 0 && at + static_cast<size_t>(length) <= text.size();
        uint32_t codePoint = length == 1   ? lead
                             : length == 2 ? (lead & 0x1F)
                             : length == 3 ? (lead & 0x0F)
                                           : (lead & 0x07);
        for (int index = 1; valid && index < length; ++index) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(index)]);
            valid = (next >> 6) == 0x2;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        codePoints.push_back(valid ? codePoint : lead);
        // After a malformed sequence only the lead byte is consumed, so C3 followed by 'A' gives
        // 0xC3 and then a normal 'A'.
        at += valid ? static_cast<size_t>(length) : 1;
    }
    return codePoints;
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(const std::string& text) {
    BitmapFont font;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // getline leaves the '\r' of a CRLF line end in place; it would stick to the last value
        // and make readInt refuse it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t tagEnd = std::min(line.find(' '), line.size());
        const std::string tag = line.substr(0, tagEnd);
        const auto pairs = readPairs(line, tagEnd);
        if (tag == "common") {
            font.lineHeight_ = static_cast<float>(readInt(pairs, "lineHeight").value_or(0));
            font.base_ = static_cast<float>(readInt(pairs, "base").value_or(0));
        } else if (tag == "page") {
            const auto id = readInt(pairs, "id");
            const auto file = pairs.find("file");
            // The id becomes an index and sets the size of the page list, so its range is limited
            // before the resize.
            if (!id || *id < 0 || *id > 255 || file == pairs.end()) {
                Log::print("Bitmap font: bad page line %d", lineNumber);
                return std::nullopt;
            }
            // Pages may come in any order, and the list never shrinks. If id 2 comes first, three
            // entries are made, and 0 and 1 stay empty until their own lines are read.
            font.pageFiles_.resize(std::max(font.pageFiles_.size(), static_cast<size_t>(*id) + 1));
            font.pageFiles_[static_cast<size_t>(*id)] = file->second;
        } else if (tag == "char") {
            const auto id = readInt(pairs, "id");
            const auto x = readInt(pairs, "x"), y = readInt(pairs, "y");
            const auto width = readInt(pairs, "width"), height = readInt(pairs, "height");
            // A zero width or height is accepted: a space draws nothing but still has an advance.
            if (!id || *id < 0 || !x || !y || !width || !height || *width < 0 || *height < 0) {
                Log::print("Bitmap font: bad char line %d", lineNumber);
                return std::nullopt;
            }
            Glyph glyph;
            glyph.pageRect = Rect(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*width),
                                  static_cast<float>(*height));
            glyph.xOffset = static_cast<float>(readInt(pairs, "xoffset").value_or(0));
            glyph.yOffset = static_cast<float>(readInt(pairs, "yoffset").value_or(0));
            // A character without its own advance moves the pen by its width.
            glyph.xAdvance = static_cast<float>(readInt(pairs, "xadvance").value_or(*width));
            glyph.page = readInt(pairs, "page").value_or(0);
            font.glyphs_[static_cast<uint32_t>(*id)] = glyph;
        } else if (tag == "kerning") {
            const auto first = readInt(pairs, "first"), second = readInt(pairs, "second");
            const auto amount = readInt(pairs, "amount");
            // An incomplete kerning line is skipped instead of failing the font, as it only costs
            // a spacing adjustment.
            if (first && second && amount) {
                font.kernings_[{static_cast<uint32_t>(*first), static_cast<uint32_t>(*second)}] =
                    static_cast<float>(*amount);
            }
        }
    }
    if (font.lineHeight_ <= 0 || font.pageFiles_.empty() || font.glyphs_.empty()) {
        Log::print("Bitmap font: missing line height, pages or characters");
        return std::nullopt;
    }
    return font;
}

const BitmapFont::Glyph* BitmapFont::findGlyph(uint32_t codePoint) const {
    const auto found = glyphs_.find(codePoint);
    return found == glyphs_.end() ? nullptr : &found->second;
}

// The pair is ordered, so "AV" and "VA" are separate entries; an unlisted pair adds nothing.
float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    const auto found = kernings_.find({first, second});
    return found == kernings_.end() ? 0.0f : found->second;
}

// Null when no texture is held for that page, so callers must check. The caller gets no ownership
// of the pointer.
const Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pageTextures_.size()) {
        return nullptr;
    }
    return pageTextures_[static_cast<size_t>(page)].get();
}

GlyphLayout BitmapFont::layout(const std::string& text, TextHAlignment alignment) const {
    struct Line {
        std::vector<GlyphLayout::Glyph> glyphs;
        float width = 0;
    };
    // Starting with one line keeps lines.back() valid and gives an empty text the height of one
    // line.
    std::vector<Line> lines(1);
    uint32_t previous = 0;
    float pen = 0;
    for (const uint32_t codePoint : decodeUtf8(text)) {
        if (codePoint == '\n') {
            lines.emplace_back();
            // Clearing the previous character keeps the last one of a line from kerning with the
            // first of the next.
            previous = 0;
            pen = 0;
            continue;
        }
        const Glyph* glyph = findGlyph(codePoint);
        // A character the font lacks takes no space and leaves the previous one in place, so its
        // neighbours are kerned as if they were adjacent.
        if (glyph == nullptr) {
            continue;
        }
        pen += kerning(previous, codePoint);
        Line& line = lines.back();
        // Vertical placement is filled in below, once the number of lines is known.
        line.glyphs.push_back({glyph->page, glyph->pageRect,
                               Rect(pen + glyph->xOffset, glyph->yOffset, glyph->pageRect.size.width,
                                    glyph->pageRect.size.height)});
        const float rightEdge = pen + glyph->xOffset + glyph->pageRect.size.width;
        pen += glyph->xAdvance;
        // A glyph may be drawn beyond its advance: with the pen at 0, offset 1, width 10 and
        // advance 8, the pen reaches 8 but the line is 11 wide.
        line.width = std::max({line.width, pen, rightEdge});
        previous = codePoint;
    }

    GlyphLayout result;
    for (const Line& line : lines) {
        result.size.width = std::max(result.size.width, line.width);
    }
    result.size.height = lineHeight_ * static_cast<float>(lines.size());
    const float share = alignment == TextHAlignment::Left     ? 0.0f
                        : alignment == TextHAlignment::Center ? 0.5f
                                                              : 1.0f;
    for (size_t index = 0; index < lines.size(); ++index) {
        const float top = result.size.height - lineHeight_ * static_cast<float>(index);
        // The widest line stays put and the others move by their share of the gap: 60 in a box of
        // 100, centred, shifts by 20.
        const float shift = (result.size.width - lines[index].width) * share;
        for (GlyphLayout::Glyph glyph : lines[index].glyphs) {
            const float yOffset = glyph.quad.origin.y;
            // Font offsets count down from the line's top while the quad's origin is its bottom
            // edge. With two lines of height 20, the second has its top at 20, so a glyph with
            // offset 4 and height 10 lands at y = 6.
            glyph.quad.origin = {glyph.quad.origin.x + shift, top - yOffset - glyph.quad.size.height};
            result.glyphs.push_back(glyph);
        }
    }
    return result;
}
