/*
 * Answers questions about web files and request headers from strings alone, without touching the
 * disk or keeping state. The file name decides the content type and, through the content hash
 * check, how long browsers may cache. The header functions split their comma-separated lists with
 * headerItems, then compare the items. WebFiles::answer combines the results: it picks a stored
 * form by the accepted codings, then compares that form's entity tag.
 */
#include "WebFileKinds.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

std::string lowercase(std::string text) {
    // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return "";
    }
    return text.substr(start, text.find_last_not_of(" \t") + 1 - start);
}

/// The comma-separated items of a header, trimmed.
std::vector<std::string> headerItems(const std::string& header) {
    std::vector<std::string> items;
    std::stringstream stream(header);
    std::string item;
    while (std::getline(stream, item, ',')) {
        item = trimmed(item);
        // Empty items, as between the commas of "br,,gzip", are dropped, so an empty header yields
        // no items.
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

/// The weight of one Accept-Encoding item ("gzip;q=0.5" weighs 0.5, "gzip" 1).
double qualityOf(const std::string& item) {
    // The lowercased copy has the same length, so the position found also fits the original.
    // strtod stops at the first character after the number and gives 0, a refusal, when there is
    // none.
    const size_t at = lowercase(item).find(";q=");
    return at == std::string::npos ? 1.0 : std::strtod(item.c_str() + at + 3, nullptr);
}

}  // namespace

std::string webContentType(const std::string& fileName) {
    static const std::map<std::string, std::string> kTypes = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"webmanifest", "application/manifest+json"},
        {"wasm", "application/wasm"},
        {"data", "application/octet-stream"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"ogg", "audio/ogg"},
        {"ttf", "font/ttf"},
        {"txt", "text/plain; charset=utf-8"},
        {"xml", "application/xml"},
        {"gz", "application/gzip"},
        {"br", "application/octet-stream"},
    };
    // Only the last extension counts: "vialora.wasm.gz" is looked up as "gz". WebFiles therefore
    // passes the name of the unpacked file.
    const size_t dot = fileName.rfind('.');
    const auto found =
        dot == std::string::npos ? kTypes.end() : kTypes.find(lowercase(fileName.substr(dot + 1)));
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

bool nameCarriesContentHash(const std::string& fileName) {
    size_t start = 0;
    while (start <= fileName.size()) {
        // Without a further separator the part ends at the end of the name; start then moves one
        // past the size and ends the loop.
        const size_t end = std::min(fileName.find_first_of(".-", start), fileName.size());
        const std::string part = fileName.substr(start, end - start);
        const bool hex =
            std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isxdigit(c); });
        const bool hasDigit =
            std::any_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
        // all_of holds for an empty part, which the length rules out. The digit keeps words
        // spelled from a to f, such as "feedface", from passing as a hash.
        if (part.size() >= 8 && hex && hasDigit) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string webCacheControl(const std::string& fileName) {
    return nameCarriesContentHash(fileName) ? "public, max-age=31536000, immutable" : "no-cache";
}

std::vector<std::string> acceptedPrecompressions(const std::string& acceptEncoding) {
    std::map<std::string, double> weights;
    for (const std::string& item : headerItems(acceptEncoding)) {
        const std::string coding = lowercase(trimmed(item.substr(0, item.find(';'))));
        // If a coding is listed twice, the last weight counts.
        weights[coding] = qualityOf(item);
    }
    std::vector<std::string> accepted;
    for (const char* coding : {"br", "gzip"}) {
        const auto named = weights.find(coding);
        const auto any = weights.find("*");
        // A coding's own entry beats "*": with "gzip;q=0.5, *;q=0" gzip is taken and br refused.
        // Weights only decide between taking and refusing; the order of the result stays br, then
        // gzip.
        const double weight = named != weights.end() ? named->second
                              : any != weights.end() ? any->second
                                                     : 0.0;
        if (weight > 0) {
            accepted.emplace_back(coding);
        }
    }
    return accepted;
}

bool ifNoneMatchNames(const std::string& ifNoneMatch, const std::string& entityTag) {
    // Strips the weak mark from both sides and compares the rest, quotes included. The entity tag
    // must hold no comma, since the header is split there.
    const auto strong = [](const std::string& tag) { return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag; };
    for (const std::string& tag : headerItems(ifNoneMatch)) {
        if (tag == "*" || strong(tag) == strong(entityTag)) {
            return true;
        }
    }
    return false;
}
