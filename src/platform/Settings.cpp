#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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

// The key a line sets, empty for comments, blank and malformed lines.
std::string keyOfLine(const std::string& line) {
    const std::string content = trim(withoutComment(line));
    const auto equals = content.find('=');
    return equals == std::string::npos ? "" : trim(content.substr(0, equals));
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

bool Settings::storeInFile(const std::string& path, const std::vector<std::string>& keys) const {
    const std::set<std::string> stored(keys.begin(), keys.end());
    std::set<std::string> written;
    std::ostringstream text;
    std::ifstream existing(path);
    std::string line;
    while (std::getline(existing, line)) {
        const std::string key = keyOfLine(line);
        // Every line of a stored key takes the value: the last line of a key is the one read.
        if (stored.count(key) != 0) {
            written.insert(key);
            text << key << " = " << get(key, "") << '\n';
        } else {
            text << line << '\n';
        }
    }
    for (const std::string& key : stored) {
        if (written.count(key) == 0) {
            text << key << " = " << get(key, "") << '\n';
        }
    }
    // Written beside the file and moved over it, so a full disk never leaves half a file.
    const std::string temporary = path + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    std::error_code error;
    if (out) {
        std::filesystem::rename(temporary, path, error);
    }
    if (!out || error) {
        std::filesystem::remove(temporary, error);
        Log::print("Settings: %s could not be written", path.c_str());
        return false;
    }
    return true;
}
