#pragma once

#include <map>
#include <string>
#include <vector>

/// Deployment settings (server address, request key, ...): built-in defaults, overridden by a
/// "key = value" file in the user directory, overridden in turn by environment variables named
/// VIALORA_<KEY> in capitals (server_url → VIALORA_SERVER_URL).
///
/// Values may be secrets: nothing here ever logs a value, only keys.
class Settings {
public:
    /// Reads the file if it exists ('#' at the start of a line or after a blank starts a
    /// comment; blank lines are skipped). A malformed line is logged with its line number and
    /// skipped.
    void loadFile(const std::string& path);

    /// Applies the VIALORA_<KEY> variables for the keys given.
    void loadEnvironment(const std::initializer_list<const char*>& keys);

    void set(const std::string& key, const std::string& value) { values_[key] = value; }

    /// Writes the current values of `keys` into the file: a line already holding one of them
    /// takes its new value, the others are added at the end, and every other line (comments,
    /// other keys) stays as it was. Only the keys given are written, so a value that came from
    /// the environment stays out of the file. False, with a log line, when it cannot be written.
    bool storeInFile(const std::string& path, const std::vector<std::string>& keys) const;

    /// The value stored for key, or fallback when there is none.
    std::string get(const std::string& key, const std::string& fallback) const;

private:
    std::map<std::string, std::string> values_;
};
