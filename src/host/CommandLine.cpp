/*
 * Turns the argument list into host options, going left to right and stopping at the first mistake
 * with a message in the result. Flags without a value and the two-value --screenshot-every are
 * handled in the loop itself; flags with one value come from a table that pairs a reader with the
 * wording of its error. The readers share the strict number parsing below, which takes nothing but
 * a complete number.
 */
#include "host/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// from_chars takes no leading space or sign for an unsigned value, and reports an error for empty
// text and for overflow, such as 4294967296. Comparing ptr with end also refuses trailing text:
// "12x" stops at the x.
bool parseNumber(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool parsePositive(const std::string& text, int& value) {
    uint32_t number = 0;
    // The upper bound is well inside the range of int, so the cast below cannot change the number.
    // On failure value is left as it was.
    if (!parseNumber(text, number) || number == 0 || number > 100'000'000) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool parseDevice(const std::string& text, HostOptions::Device& device) {
    static const std::map<std::string, HostOptions::Device> names{
        {"phone", HostOptions::Device::Phone},
        {"tablet", HostOptions::Device::Tablet},
        {"tablet-hd", HostOptions::Device::TabletHd}};
    const auto found = names.find(text);
    if (found == names.end()) {
        return false;
    }
    device = found->second;
    return true;
}

// A flag that takes one value: how to read it, and what to say when the value is wrong.
struct ValueFlag {
    // Returns false for a value it does not accept; parseCommandLine then builds the message from
    // expected.
    std::function<bool(HostOptions&, const std::string&)> read;
    const char* expected;
};

// A flag whose value is any text that is not empty.
std::function<bool(HostOptions&, const std::string&)> text(std::string HostOptions::*field) {
    // Captures which member to fill, so one function serves all the plain text flags. The field is
    // assigned even when the value is empty, but false then ends the parsing with an error.
    return [field](HostOptions& options, const std::string& value) {
        options.*field = value;
        return !value.empty();
    };
}

// Built on the first call and shared afterwards. A new one-value flag needs an entry here and a
// line in commandLineUsage, which is written by hand.
const std::map<std::string, ValueFlag>& valueFlags() {
    static const std::map<std::string, ValueFlag> flags{
        {"--size",
         {[](HostOptions& o, const std::string& v) {
              o.windowSizeGiven = parseWindowSize(v, o.windowWidth, o.windowHeight);
              return o.windowSizeGiven;
          },
          "WIDTHxHEIGHT in pixels, for instance 540x960"}},
        {"--device",
         {[](HostOptions& o, const std::string& v) { return parseDevice(v, o.device); },
          "phone, tablet or tablet-hd"}},
        {"--frames",
         {[](HostOptions& o, const std::string& v) {
              int frames = 0;
              if (!parsePositive(v, frames)) {
                  return false;
              }
              o.frames = frames;
              return true;
          },
          "a whole number of frames above 0"}},
        {"--screenshot", {text(&HostOptions::screenshot), "a file name"}},
        {"--script", {text(&HostOptions::script), "a file name"}},
        {"--data-dir", {text(&HostOptions::dataDir), "a folder"}},
        {"--assets", {text(&HostOptions::assetsDir), "a folder"}},
        {"--level",
         {[](HostOptions& o, const std::string& v) {
              uint32_t level = 0;
              // A number too large for int does not slip through the cast: 4294967295 becomes -1,
              // which isLevelNumber refuses.
              if (!parseNumber(v, level) || !isLevelNumber(static_cast<int>(level))) {
                  return false;
              }
              o.level = static_cast<int>(level);
              return true;
          },
          "a level from 1 to 110 or a bonus level from 1000 to 1010"}},
        {"--dump-tree", {text(&HostOptions::dumpTree), "a file name"}},
        {"--moves-log", {text(&HostOptions::movesLog), "a file name"}},
        {"--frame-stats", {text(&HostOptions::frameStats), "a file name"}},
        {"--seed",
         {[](HostOptions& o, const std::string& v) {
              // The seed stays optional so that 0, a valid seed, differs from none given.
              o.seed = parseSeed(v);
              return o.seed.has_value();
          },
          "a whole number from 0 to 4294967295"}},
    };
    return flags;
}

}  // namespace

bool parseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    int w = 0;
    int h = 0;
    // "540x960" splits at index 3 into "540" and "960". An empty side fails in parsePositive, as
    // does a second x: "540x960x2" leaves "960x2", which is not a whole number. Width and height
    // are written only when both sides pass.
    if (x == std::string::npos || !parsePositive(text.substr(0, x), w) ||
        !parsePositive(text.substr(x + 1), h) || w > 16384 || h > 16384) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The same ranges are spelled out in the --level message and in the usage text, so a change here
// belongs there too.
bool isLevelNumber(int level) {
    return (level >= 1 && level <= 110) || (level >= 1000 && level <= 1010);
}

std::optional<uint32_t> parseSeed(const std::string& text) {
    uint32_t seed = 0;
    return parseNumber(text, seed) ? std::optional<uint32_t>(seed) : std::nullopt;
}

// On an error the options read so far stay in the result, so the caller has to look at error
// first. A repeated flag overwrites the earlier value.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    HostOptions& options = result.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Arguments after this one; i is below the size, so the subtraction cannot wrap. For a
        // lone "--seed" it is 1 - 0 - 1 = 0, and the value is reported as missing.
        const size_t valuesLeft = arguments.size() - i - 1;
        if (flag == "--version") {
            options.showVersion = true;
        } else if (flag == "--help" || flag == "-h") {
            options.showHelp = true;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--screenshot-every") {
            // The count is checked first, because both following arguments are read by index.
            if (valuesLeft < 2 || !parsePositive(arguments[i + 1], options.screenshotEvery)) {
                result.error = "--screenshot-every needs a number of frames above 0 and a folder";
                return result;
            }
            options.screenshotDir = arguments[i + 2];
            // Steps over the number and the folder; the loop's own increment then moves to the
            // next flag.
            i += 2;
        } else if (const auto found = valueFlags().find(flag); found != valueFlags().end()) {
            if (valuesLeft < 1) {
                result.error = flag + " needs a value";
                return result;
            }
            // Whatever comes next is taken as the value, even if it looks like a flag: "--script
            // --headless" names a script file called "--headless".
            const std::string& value = arguments[++i];
            if (!found->second.read(options, value)) {
                result.error = flag + " needs " + found->second.expected + ", not '" + value + "'";
                return result;
            }
        } else {
            result.error = "unknown argument '" + flag + "'";
            return result;
        }
    }
    return result;
}

// The defaults and ranges in this text are plain words, not taken from the options or the checks
// above, so they have to be kept in step by hand.
std::string commandLineUsage() {
    return "Usage: vialora [options]\n"
           "  --size WxH                 window size in pixels (default 540x960, or the device's screen)\n"
           "  --device phone|tablet|tablet-hd\n"
           "                             the screen the game is told it runs on (default: the window)\n"
           "  --headless                 draw off-screen, without a window or sound\n"
           "  --frames N                 stop after N frames\n"
           "  --screenshot FILE          write the last frame as PNG\n"
           "  --screenshot-every N DIR   write every Nth frame as PNG into DIR\n"
           "  --script FILE              timed input: 'T tap X Y', 'T key back', 'T answer yes', ...\n"
           "  --seed N                   fix the random source, to replay the same boards\n"
           "  --level N                  open level N (1-110, 1000-1010) straight after the title\n"
           "  --dump-tree FILE           write the running scene's node tree as JSON when the run ends\n"
           "  --moves-log FILE           append each level's still boards and result as JSON lines\n"
           "  --frame-stats FILE         write frames, draw submissions, quads and main-thread time, every "
           "second\n"
           "  --data-dir DIR             where the save and settings live (default $XDG_DATA_HOME/vialora/)\n"
           "  --assets DIR               where the game's assets are (default: those of the build)\n"
           "  --version                  print the version and exit\n"
           "  --help                     print this help and exit\n"
           "Keys: R turns the window (portrait/landscape); Escape or Backspace is the back key;\n"
           "on the board the arrows move a cursor, Space or Enter picks the potion under it and an\n"
           "arrow then swaps it. Mouse: a click picks a potion, a click on its neighbour swaps them;\n"
           "the wheel scrolls the map, the credits and the lists.\n";
}
