/*
 * Turns the command line into a SimOptions value, or into an error text for the caller to show.
 * parse walks the arguments once from left to right and hands the --moves text to parseSwaps; both
 * check their numbers through parseInt. Checks that need the whole line, such as a missing level
 * path, wait until the walk is over.
 */
#include "SimOptions.h"

#include <charconv>
#include <cstdint>

namespace {

// The whole text has to be one number: from_chars skips no blanks, so " 5", "5x" and "" fail, as
// does a number too large for long long. The range check comes after value is written, so use
// value only when the result is true.
bool parseInt(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && value >= low && value <= high;
}

}  // namespace

const char* SimOptions::usage() {
    return "usage: vialora-sim LEVEL.xml [--seed N] --moves \"x1,y1,x2,y2;...\" [--json]\n"
           "       vialora-sim LEVEL.xml --games N [--strategy random|greedy] [--seed N] [--json]\n"
           "options:\n"
           "  --seed N               random seed of the (first) game, default 1\n"
           "  --moves SWAPS          swaps to play in order, cells as column,row from 1 to 9\n"
           "  --games N              play N games with a bot (game i uses seed N + i)\n"
           "  --strategy S           random: a random swap that makes a line; greedy: the swap\n"
           "                         that gains the most goal progress, then score\n"
           "  --seconds-per-move S   seconds a move uses on a timed level, default 3\n"
           "  --max-moves M          a bot gives up after M moves, default 200\n"
           "  --json                 JSON lines (moves) or one JSON summary (games)\n"
           "  --log                  show the board's log on standard error\n";
}

// Appends to swaps without clearing it, and entries read before a malformed one stay there after a
// false return. Whether the two cells are neighbours is not checked here.
bool SimOptions::parseSwaps(const std::string& text, std::vector<SimSwap>& swaps) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        // Lets a trailing or doubled semicolon through.
        if (entry.empty()) {
            continue;
        }
        long long numbers[4];
        size_t from = 0;
        for (int i = 0; i < 4; ++i) {
            // The fourth number takes the rest of the entry, so in "1,2,1,3,5" it is "3,5", which
            // parseInt refuses. In "1,2,1" the third comma is not found, which fails too.
            const size_t comma = i < 3 ? entry.find(',', from) : entry.size();
            if (comma == std::string::npos || !parseInt(entry.substr(from, comma - from), 1, 9, numbers[i])) {
                return false;
            }
            from = comma + 1;
        }
        swaps.push_back({{static_cast<int>(numbers[0]), static_cast<int>(numbers[1])},
                         {static_cast<int>(numbers[2]), static_cast<int>(numbers[3])}});
    }
    return true;
}

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    SimOptions options;
    // mode starts as Moves, so it cannot tell whether --moves was really given.
    bool movesGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        long long number = 0;
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--log") {
            options.log = true;
        } else if (argument == "--moves" && hasValue) {
            movesGiven = true;
            if (!parseSwaps(arguments[++i], options.swaps)) {
                error = "--moves wants \"x1,y1,x2,y2;...\" with columns and rows from 1 to 9";
                return std::nullopt;
            }
        } else if (argument == "--games" && hasValue && parseInt(arguments[i + 1], 1, 100000000, number)) {
            options.mode = Mode::Games;
            options.games = static_cast<int>(number);
            ++i;
        } else if (argument == "--seed" && hasValue && parseInt(arguments[i + 1], 0, UINT32_MAX, number)) {
            options.seed = static_cast<uint32_t>(number);
            ++i;
        } else if (argument == "--seconds-per-move" && hasValue &&
                   parseInt(arguments[i + 1], 0, 3600, number)) {
            options.secondsPerMove = static_cast<int>(number);
            ++i;
        } else if (argument == "--max-moves" && hasValue && parseInt(arguments[i + 1], 1, 100000, number)) {
            options.maxMoves = static_cast<int>(number);
            ++i;
        } else if (argument == "--strategy" && hasValue &&
                   (arguments[i + 1] == "random" || arguments[i + 1] == "greedy")) {
            options.strategy = arguments[++i] == "random" ? Strategy::Random : Strategy::Greedy;
        } else if (options.levelPath.empty() && !argument.empty() && argument[0] != '-') {
            options.levelPath = argument;
        } else {
            // An option whose value is absent or out of range fails its own condition and ends up
            // here, so "--seed x" is reported as "--seed". A second level path lands here too.
            error = "unexpected or incomplete argument: " + argument;
            return std::nullopt;
        }
    }
    if (options.levelPath.empty()) {
        error = "no level file given";
        return std::nullopt;
    }
    // Equal means both or neither: --moves with --games compares true with true, a line without
    // them false with false.
    if (movesGiven == (options.mode == Mode::Games)) {
        error = "give either --moves or --games";
        return std::nullopt;
    }
    return options;
}
