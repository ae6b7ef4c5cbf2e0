#pragma once

#include <initializer_list>
#include <string>

/// The key of a signed request: the MD5 (32 lowercase hex digits) of the request's identifying
/// values joined without separators, then the request key. Numbers are passed as the decimal
/// text the request carries ("%lu" for a time, "%d" for a level).
///
///     std::string key = requestSignature({fbId, time}, GameData.requestKey);
std::string requestSignature(std::initializer_list<std::string> values, const std::string& requestKey);
