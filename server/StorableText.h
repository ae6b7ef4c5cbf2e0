#pragma once

#include <string>

/// True when both storages keep the text byte for byte: well-formed UTF-8 (no overlong forms,
/// surrogates or code points past U+10FFFF) without a NUL. PostgreSQL refuses anything else, or
/// cuts it at the NUL, where SQLite would keep it; such a field is refused on both alike.
bool isStorableText(const std::string& text);
