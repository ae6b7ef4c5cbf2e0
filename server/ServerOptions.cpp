/*
 * Turns the command line into a ServerOptions in two steps. First each --config FILE is replaced,
 * where it stands, by the arguments its lines spell out. Then one pass from left to right checks
 * each name, takes its value and overwrites what an earlier argument set. The defaults and the
 * environment's key are in place before that pass, so arguments win over both. A failure stops the
 * work at the first bad argument, with the reason left in the caller's error string.
 */
#include "ServerOptions.h"

#include <cstdlib>
#include <fstream>

namespace {

// The request key the game is built with (its settings can change both sides together).
const char* const kGameDefaultRequestKey = "Vk7q2Lx9";

// Reads a plain decimal number between low and high, both included. Signs, spaces and an empty
// text give nothing; leading zeros are fine, so "0080" is 80.
std::optional<int64_t> wholeNumber(const std::string& text, int64_t low, int64_t high) {
    // Twelve digits at most keep the value below 10^12, so std::stoll can neither overflow nor
    // throw. The limits callers pass must stay below that too.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int64_t value = std::stoll(text);
    return value >= low && value <= high ? std::optional(value) : std::nullopt;
}

/// Reads one of the connection limits' options; false (with nothing in error) when the name is
/// not one of them.
bool parseConnectionOption(const std::string& name, const std::string& value, ConnectionLimits& limits,
                           std::string& error) {
    // Read before the name is known to be a limit: for another option, such as --bind, the result
    // is simply unused. Only --workers has a range of its own, 1 to 4096.
    const auto number = wholeNumber(value, name == "--workers" ? 1 : 0, name == "--workers" ? 4096 : 100'000);
    if (name == "--request-timeout" || name == "--idle-timeout") {
        // The shared range starts at 0, which means no cap for connections per address, so the
        // timeouts have to refuse 0 themselves.
        if (!number || *number == 0) {
            error = name + " takes a whole number of seconds from 1 to 100000";
            // True even though the value is bad: it says the name was recognised, and the caller
            // learns of the failure from error.
            return true;
        }
        (name == "--request-timeout" ? limits.requestDeadline : limits.idleTimeout) =
            std::chrono::seconds(*number);
    } else if (name == "--max-connections-per-address" || name == "--workers") {
        if (!number) {
            error = name + (name == "--workers" ? " takes a number from 1 to 4096"
                                                : " takes a number from 0 (no cap) to 100000");
            return true;
        }
        (name == "--workers" ? limits.workers : limits.connectionsPerAddress) = static_cast<size_t>(*number);
    } else {
        return false;
    }
    return true;
}

// The one option without a value, which a --config line names alone.
const char* const kFlagOption = "accounts-only";

/// The options of a --config file as arguments: each line "NAME VALUE" is "--NAME" "VALUE" (the
/// line "accounts-only" is "--accounts-only"); blank
/// lines and lines starting with '#' are skipped. Nothing, with the reason in error, when the file
/// cannot be read or a line has no value.
std::optional<std::vector<std::string>> configFileArguments(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the configuration file " + path;
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    std::string line;
    // The count goes up for skipped lines too, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(file, line); ++number) {
        const size_t start = line.find_first_not_of(" \t");
        // Only a '#' that comes first on its line starts a comment; a later one stays part of the
        // value, so a key may contain it.
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        // For "  port  8080 " the name starts at 2 and ends before 6, the value starts at 8 and
        // its last character is at 11, which gives "port" and "8080". With nothing after the name,
        // both positions are npos and substr takes the rest of the line.
        const size_t nameEnd = line.find_first_of(" \t", start);
        const size_t valueStart =
            nameEnd == std::string::npos ? nameEnd : line.find_first_not_of(" \t", nameEnd);
        const std::string name = line.substr(start, nameEnd - start);
        if (name == kFlagOption && valueStart == std::string::npos) {
            arguments.push_back("--" + name);
            continue;
        }
        // A file cannot name another file: its lines are not expanded again, so "--config" would
        // reach the parser as an unknown option. "help" takes no value, so it does not fit the
        // form of a line either.
        if (valueStart == std::string::npos || name == "config" || name == "help") {
            error = path + " line " + std::to_string(number) + ": expected a name and its value";
            return std::nullopt;
        }
        // Spaces inside the value are kept and those after it dropped, as is the '\r' of a file
        // with Windows line endings.
        const size_t valueEnd = line.find_last_not_of(" \t\r");
        arguments.push_back("--" + name);
        arguments.push_back(line.substr(valueStart, valueEnd + 1 - valueStart));
    }
    return arguments;
}

/// The arguments with each "--config FILE" replaced by the file's options, so options after it
/// on the command line win over the file's.
std::optional<std::vector<std::string>> withConfigFiles(const std::vector<std::string>& arguments,
                                                        std::string& error) {
    std::vector<std::string> expanded;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--config") {
            expanded.push_back(arguments[i]);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = "--config needs a value";
            return std::nullopt;
        }
        const auto fromFile = configFileArguments(arguments[++i], error);
        if (!fromFile) {
            return std::nullopt;
        }
        // Inserted in place, because the parser lets the last one win. With "port 8080" in the
        // file, "--config FILE --port 9000" listens on 9000, while "--port 9000 --config FILE"
        // listens on 8080.
        expanded.insert(expanded.end(), fromFile->begin(), fromFile->end());
    }
    return expanded;
}

}  // namespace

// One string literal with static lifetime, so the caller must not free it. The defaults and ranges
// in it are typed by hand: change them together with ServerOptions and the checks in
// parseServerOptions and parseConnectionOption.
const char* serverUsage() {
    return "Usage: vialora-server [--bind ADDR] [--port P] [--db sqlite:PATH | postgresql://...]\n"
           "                      [--request-key K] [--time-window S] [--workers N]\n"
           "                      [--request-timeout S] [--idle-timeout S] [--max-connections-per-address "
           "N]\n"
           "                      [--accounts-only]\n"
           "                      [--web DIR [--web-isolation on|off]]\n"
           "       vialora-server --db DATABASE --fill-demo N\n"
           "\n"
           "The reference game server of Vialora: the game's scripts, players' accounts and a status page at "
           "/.\n"
           "\n"
           "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
           "  --port P            port to listen on, 0 for a free one (default 8080)\n"
           "  --db DATABASE       sqlite:PATH (default sqlite:vialora-server.db, created on first start)\n"
           "                      or a PostgreSQL address postgresql://USER@HOST:PORT/NAME\n"
           "  --request-key K     the key requests are signed with (default: VIALORA_SERVER_REQUEST_KEY,\n"
           "                      else the game's built-in key)\n"
           "  --accounts-only     refuse the request key's form of the cloud save, notification and token\n"
           "                      scripts (error 2, status 403): every player has an account\n"
           "  --time-window S     seconds a signed request's time may differ from the server's (default "
           "600)\n"
           "  --workers N         worker threads at most, 1 to 4096 (default one per core); a\n"
           "                      request waiting for its commit holds none, nor does an idle connection\n"
           "  --request-timeout S seconds a request may take to arrive whole, head and body (default 10)\n"
           "  --idle-timeout S    seconds a kept-alive connection may wait for its next request (default 5)\n"
           "  --max-connections-per-address N\n"
           "                      connections one address may hold at once, 0 for no cap (default 32;\n"
           "                      0 behind a proxy, whose address every request has)\n"
           "  --web DIR           serve the built web game in DIR under /play/ (precompressed NAME.br and\n"
           "                      NAME.gz beside a file are sent to browsers that take them)\n"
           "  --web-isolation on  send the cross-origin isolation headers with the web game (for a build\n"
           "                      whose threads share memory; default off)\n"
           "  --config FILE       options from FILE, one \"NAME VALUE\" a line (\"port 8080\", "
           "\"accounts-only\";\n"
           "                      '#' starts a comment); options after it on the command line win\n"
           "  --fill-demo N       store N made-up events and as many statistics rows (up to 100000000),\n"
           "                      as players would upload them over 30 days, then exit (for benchmarks)\n"
           "  --help              this text\n"
           "\n"
           "Prints \"listening on http://ADDR:PORT/\" once it accepts requests; SIGTERM or SIGINT\n"
           "finishes the requests in flight and exits 0.\n";
}

// Expects error to be empty on entry, since a text already in it would be taken for a failed
// connection limit.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& commandLine,
                                                const char* environmentKey, std::string& error) {
    const auto expanded = withConfigFiles(commandLine, error);
    if (!expanded) {
        return std::nullopt;
    }
    const std::vector<std::string>& arguments = *expanded;
    ServerOptions options;
    // A variable that is set but empty counts as unset. A --request-key read later replaces either
    // choice.
    options.requestKey = environmentKey && *environmentKey ? environmentKey : kGameDefaultRequestKey;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // The pass goes on after --help, so a bad argument behind it is still an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        // This can only switch the option on: once a configuration file has set it, no later
        // argument takes it back.
        if (name == std::string("--") + kFlagOption) {
            options.accountsOnly = true;
            continue;
        }
        // Checked before the value is looked for, so a misspelled last option is reported as
        // unknown and not as lacking a value. A new option needs a place in this list and a branch
        // below; without the branch it would fall into the last else and be read as the time
        // window.
        const bool known = name == "--bind" || name == "--port" || name == "--db" ||
                           name == "--request-key" || name == "--time-window" || name == "--workers" ||
                           name == "--request-timeout" || name == "--idle-timeout" ||
                           name == "--max-connections-per-address" || name == "--fill-demo" ||
                           name == "--web" || name == "--web-isolation";
        if (!known) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        // True only says that the option was one of the limits; error tells whether its value was
        // accepted.
        if (parseConnectionOption(name, value, options.connections, error)) {
            if (!error.empty()) {
                return std::nullopt;
            }
        } else if (name == "--bind") {
            options.bindAddress = value;
        } else if (name == "--port") {
            // The upper limit is the largest TCP port, so the cast to int below loses nothing.
            const auto port = wholeNumber(value, 0, 65535);
            if (!port) {
                error = "--port takes a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = static_cast<int>(*port);
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--web") {
            options.webFolder = value;
        } else if (name == "--web-isolation") {
            if (value != "on" && value != "off") {
                error = "--web-isolation takes on or off";
                return std::nullopt;
            }
            options.webCrossOriginIsolation = value == "on";
        } else if (name == "--request-key") {
            options.requestKey = value;
        } else if (name == "--fill-demo") {
            // Starts at 1 because 0 in fillDemo is the default, the state of an option not given.
            const auto rows = wholeNumber(value, 1, 100'000'000);
            if (!rows) {
                error = "--fill-demo takes a number of rows from 1 to 100000000";
                return std::nullopt;
            }
            options.fillDemo = *rows;
        } else {
            // Only --time-window is left here, as the list of known names has turned away the
            // rest. A window of 0 is accepted.
            const auto window = wholeNumber(value, 0, 100'000'000);
            if (!window) {
                error = "--time-window takes a whole number of seconds";
                return std::nullopt;
            }
            options.timeWindowSeconds = *window;
        }
    }
    // Checked after the pass, so only the final values count: an empty key from a configuration
    // file does no harm when a later argument replaces it.
    if (options.requestKey.empty() || options.bindAddress.empty()) {
        error = "the request key and the address must not be empty";
        return std::nullopt;
    }
    return options;
}
