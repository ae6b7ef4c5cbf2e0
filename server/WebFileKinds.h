#pragma once

#include <string>
#include <vector>

/// What the server tells a browser about one file of the web game, by its name alone.

/// The Content-Type of a file by its extension ("vialora.wasm" is "application/wasm"); files of
/// unknown kinds are "application/octet-stream".
std::string webContentType(const std::string& fileName);

/// Whether the file name carries a content hash: a part between dots or dashes of at least 8 hex
/// digits with at least one digit, as in "vialora.3f2a9c1b.wasm". Such a file never changes
/// under its name, so browsers may keep it for a year without asking again.
bool nameCarriesContentHash(const std::string& fileName);

/// The Cache-Control of the file: immutable for a year when its name carries a content hash,
/// else "no-cache" (the browser asks again each time and gets 304 while the file is the same).
std::string webCacheControl(const std::string& fileName);

/// The content codings the request's Accept-Encoding takes, of "br" and "gzip" in the order the
/// server prefers them ("br" first); a coding with q=0 is refused, "*" takes both.
std::vector<std::string> acceptedPrecompressions(const std::string& acceptEncoding);

/// Whether the If-None-Match header names the entity tag (weak comparison, "*" matches any).
bool ifNoneMatchNames(const std::string& ifNoneMatch, const std::string& entityTag);
