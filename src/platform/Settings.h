#pragma once

#include <map>
#include <string>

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

    /// The value stored for key, or fallback when there is none.
    std::string get(const std::string& key, const std::string& fallback) const;

private:
    std::map<std::string, std::string> values_;
};
