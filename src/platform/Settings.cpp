#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/Log.h"

namespace {

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A '#' starts a comment at the start of a line or after a blank, so a value such as a key
// "abc#def" keeps its '#'.
std::string withoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string environmentName(const std::string& key) {
    std::string name = "VIALORA_";
    for (char c : key) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace

void Settings::loadFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        const std::string content = trim(withoutComment(line));
        if (content.empty()) {
            continue;
        }
        const auto equals = content.find('=');
        const std::string key = equals == std::string::npos ? "" : trim(content.substr(0, equals));
        if (key.empty()) {
            Log::print("Settings: %s line %d is not 'key = value', skipped", path.c_str(), number);
            continue;
        }
        values_[key] = trim(content.substr(equals + 1));
    }
}

void Settings::loadEnvironment(const std::initializer_list<const char*>& keys) {
    for (const char* key : keys) {
        if (const char* value = std::getenv(environmentName(key).c_str())) {
            values_[key] = value;
        }
    }
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? fallback : found->second;
}
