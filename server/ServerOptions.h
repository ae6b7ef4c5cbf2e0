#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ConnectionLimits.h"

/// The command line of vialora-server.
struct ServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 8080;
    std::string database = "sqlite:vialora-server.db";
    std::string requestKey;  ///< --request-key, else VIALORA_SERVER_REQUEST_KEY, else the game's default.
    int64_t timeWindowSeconds = 600;
    ConnectionLimits connections;
    bool accountsOnly = false;             ///< --accounts-only: the request key acts for no player.
    std::string webFolder;                 ///< --web DIR: the built web game, served under /play/.
    bool webCrossOriginIsolation = false;  ///< --web-isolation on: the headers shared memory needs.
    int64_t fillDemo = 0;  ///< --fill-demo N: store N demo events and statistics rows, then exit.
    bool help = false;
};

/// The options of the arguments (without the program name), or nothing with the reason in error.
/// environmentKey is VIALORA_SERVER_REQUEST_KEY's value (null when unset).
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& arguments,
                                                const char* environmentKey, std::string& error);

/// The text of --help.
const char* serverUsage();
