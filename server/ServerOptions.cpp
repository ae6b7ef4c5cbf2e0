#include "ServerOptions.h"

#include <cstdlib>

namespace {

// The request key the game is built with (its settings can change both sides together).
const char* const kGameDefaultRequestKey = "Vk7q2Lx9";

std::optional<int64_t> wholeNumber(const std::string& text, int64_t low, int64_t high) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int64_t value = std::stoll(text);
    return value >= low && value <= high ? std::optional(value) : std::nullopt;
}

}  // namespace

const char* serverUsage() {
    return "Usage: vialora-server [--bind ADDR] [--port P] [--db sqlite:PATH | postgresql://...]\n"
           "                      [--request-key K] [--time-window S] [--workers N]\n"
           "       vialora-server --db DATABASE --fill-demo N\n"
           "\n"
           "The reference game server of Vialora: the game's ten scripts and a status page at /.\n"
           "\n"
           "  --bind ADDR         address to listen on (default 127.0.0.1)\n"
           "  --port P            port to listen on, 0 for a free one (default 8080)\n"
           "  --db DATABASE       sqlite:PATH (default sqlite:vialora-server.db, created on first start)\n"
           "                      or a PostgreSQL address postgresql://USER@HOST:PORT/NAME\n"
           "  --request-key K     the key requests are signed with (default: VIALORA_SERVER_REQUEST_KEY,\n"
           "                      else the game's built-in key)\n"
           "  --time-window S     seconds a signed request's time may differ from the server's (default "
           "600)\n"
           "  --workers N         connections answered at once, 1 to 4096 (default 256); a kept-alive\n"
           "                      connection holds one while it is open, more wait to be accepted\n"
           "  --fill-demo N       store N made-up events and as many statistics rows (up to 100000000),\n"
           "                      as players would upload them over 30 days, then exit (for benchmarks)\n"
           "  --help              this text\n"
           "\n"
           "Prints \"listening on http://ADDR:PORT/\" once it accepts requests; SIGTERM or SIGINT\n"
           "finishes the requests in flight and exits 0.\n";
}

std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& arguments,
                                                const char* environmentKey, std::string& error) {
    ServerOptions options;
    options.requestKey = environmentKey && *environmentKey ? environmentKey : kGameDefaultRequestKey;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name != "--bind" && name != "--port" && name != "--db" && name != "--request-key" &&
            name != "--time-window" && name != "--workers" && name != "--fill-demo") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (name == "--bind") {
            options.bindAddress = value;
        } else if (name == "--port") {
            const auto port = wholeNumber(value, 0, 65535);
            if (!port) {
                error = "--port takes a number from 0 to 65535";
                return std::nullopt;
            }
            options.port = static_cast<int>(*port);
        } else if (name == "--db") {
            options.database = value;
        } else if (name == "--request-key") {
            options.requestKey = value;
        } else if (name == "--workers") {
            const auto workers = wholeNumber(value, 1, 4096);
            if (!workers) {
                error = "--workers takes a number from 1 to 4096";
                return std::nullopt;
            }
            options.workers = static_cast<int>(*workers);
        } else if (name == "--fill-demo") {
            const auto rows = wholeNumber(value, 1, 100'000'000);
            if (!rows) {
                error = "--fill-demo takes a number of rows from 1 to 100000000";
                return std::nullopt;
            }
            options.fillDemo = *rows;
        } else {
            const auto window = wholeNumber(value, 0, 100'000'000);
            if (!window) {
                error = "--time-window takes a whole number of seconds";
                return std::nullopt;
            }
            options.timeWindowSeconds = *window;
        }
    }
    if (options.requestKey.empty() || options.bindAddress.empty()) {
        error = "the request key and the address must not be empty";
        return std::nullopt;
    }
    return options;
}
