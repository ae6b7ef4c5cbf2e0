#include "host/CommandLine.h"

#include <charconv>

namespace {

bool parseNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    uint32_t w = 0;
    uint32_t h = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) {
        return false;
    }
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::optional<uint32_t> parseSeed(const std::string& text) {
    uint32_t seed = 0;
    return parseNumber(text, seed) ? std::optional<uint32_t>(seed) : std::nullopt;
}

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    HostOptions& options = result.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (flag == "--version") {
            options.showVersion = true;
        } else if (flag == "--help" || flag == "-h") {
            options.showHelp = true;
        } else if (flag == "--data-dir" && hasValue) {
            options.dataDir = arguments[++i];
        } else if (flag == "--seed" && hasValue) {
            options.seed = parseSeed(arguments[++i]);
            if (!options.seed) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not '" + arguments[i] + "'";
                return result;
            }
        } else if (flag == "--size" && hasValue) {
            if (!parseWindowSize(arguments[++i], options.windowWidth, options.windowHeight)) {
                result.error =
                    "--size needs WIDTHxHEIGHT in pixels, for instance 720x1280, not '" + arguments[i] + "'";
                return result;
            }
        } else {
            const bool takesValue = flag == "--data-dir" || flag == "--seed" || flag == "--size";
            result.error = takesValue ? flag + " needs a value" : "unknown argument '" + flag + "'";
            return result;
        }
    }
    return result;
}

std::string commandLineUsage() {
    return "Usage: vialora [options]\n"
           "  --size WxH       window size in pixels (default 720x1280)\n"
           "  --data-dir DIR   where the save and settings live (default $XDG_DATA_HOME/vialora/)\n"
           "  --seed N         fix the random source, to replay the same boards\n"
           "  --version        print the version and exit\n"
           "  --help           print this help and exit\n";
}
