#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the player or a tool asked for on the command line.
struct HostOptions {
    int windowWidth = 720;
    int windowHeight = 1280;
    std::string dataDir;           ///< Empty: the default user directory.
    std::optional<uint32_t> seed;  ///< Fixes the random source for replays.
    bool showVersion = false;
    bool showHelp = false;
};

struct CommandLineResult {
    HostOptions options;
    std::string error;  ///< Empty when the arguments were understood.
};

/// A seed written as a whole number from 0 to 4294967295; nothing for any other text.
std::optional<uint32_t> parseSeed(const std::string& text);

/// Parses arguments (without the program name).
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

/// The --help text.
std::string commandLineUsage();
