/*
 * Turns command line arguments into a balance run. Arguments are parsed into options and inputs,
 * the inputs are expanded to files, and each file is read and checked before any game is played.
 * The levels are then sorted and measured, and each is joined with its description, statistics and
 * target band into a row. The rows feed the JSON, the report or the printed table. Progress and
 * errors go to stderr, which keeps stdout for results.
 */
#include "BalanceCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "BalanceReport.h"
#include "LevelInputs.h"
#include "LevelRules.h"
#include "board/LevelFileReader.h"

namespace {

struct BalanceCommandLine {
    BalanceOptions options;
    std::vector<std::string> inputs;
    std::string reportFolder;
    std::string jsonFile;
};

// Accepts only a whole number that fills the text: "12x" stops before the end and fails, as do an
// empty string, a leading "+" and a value too large for long long. Both bounds are inclusive.
// `value` may have been written even when the result is false.
bool parseNumber(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && value >= low && value <= high;
}

std::optional<BalanceCommandLine> parse(const std::vector<std::string>& arguments, std::string& error) {
    BalanceCommandLine line;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. The
    // default number of workers is capped at 8: 16 cores give 8, and 0 gives 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    line.options.workers = static_cast<int>(std::min(8u, cores));
    bool gamesGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        long long number = 0;
        // Matches only when the name, a following argument and the range all fit. A bad value
        // therefore falls through the chain to the error branch, so "--games 0" is reported as an
        // unexpected or incomplete argument.
        const auto numberOption = [&](const char* name, long long low, long long high) {
            return argument == name && hasValue && parseNumber(arguments[i + 1], low, high, number);
        };
        if (numberOption("--games", 1, 1000000)) {
            line.options.games = static_cast<int>(number);
            gamesGiven = true;
        } else if (numberOption("--seed", 0, UINT32_MAX)) {
            line.options.seed = static_cast<uint32_t>(number);
        } else if (numberOption("--jobs", 1, 256)) {
            line.options.workers = static_cast<int>(number);
        } else if (numberOption("--seconds-per-move", 0, 3600)) {
            line.options.secondsPerMove = static_cast<int>(number);
        } else if (numberOption("--max-moves", 1, 100000)) {
            line.options.maxMoves = static_cast<int>(number);
        } else if ((argument == "--report" || argument == "--json") && hasValue) {
            (argument == "--report" ? line.reportFolder : line.jsonFile) = arguments[i + 1];
        } else if (!argument.empty() && argument[0] != '-') {
            line.inputs.push_back(argument);
            // An input takes up one argument, so it skips the extra step below that passes over an
            // option's value.
            continue;
        } else {
            error = "unexpected or incomplete argument: " + argument;
            return std::nullopt;
        }
        ++i;
    }
    if (line.inputs.empty() || !gamesGiven) {
        error = "balance needs level files or a folder, and --games N";
        return std::nullopt;
    }
    return line;
}

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
    // Closing flushes the buffer, so a write that fails only at that point, as on a full disk,
    // still shows in the check below.
    file.close();
    if (!file) {
        std::fprintf(stderr, "vialora-levels: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int runBalanceCommand(const std::vector<std::string>& arguments, const char* usage) {
    std::string error;
    const auto line = parse(arguments, error);
    if (!line) {
        std::fprintf(stderr, "vialora-levels: %s\n%s", error.c_str(), usage);
        return 2;
    }
    const LevelInputs inputs = expandLevelInputs(line->inputs);
    std::vector<std::string> problems = inputs.problems;
    std::vector<LevelFile> levels;
    for (const std::string& path : inputs.files) {
        const auto number = LevelRules::levelNumberOf(path);
        const auto text = LevelFileReader::readFromDisk(path);
        if (!number || !text) {
            problems.push_back(path +
                               (text ? ": not named after a level number (N.xml)" : ": cannot be read"));
            continue;
        }
        // Measuring a broken level would only measure the break.
        const auto found = LevelRules::check(path, *text);
        problems.insert(problems.end(), found.begin(), found.end());
        // A level with problems is added too, but this does no harm: any problem ends the command
        // before measuring.
        levels.push_back({*number, path, *text});
    }
    // Stops only after every input has been looked at, so one run lists the problems of all of
    // them.
    if (!problems.empty()) {
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "%s\n", problem.c_str());
        }
        std::fprintf(stderr, "vialora-levels: fix the level files first (vialora-levels check)\n");
        return 1;
    }
    // Found out now rather than after every game has been played.
    if (!line->reportFolder.empty() && !std::filesystem::is_directory(line->reportFolder)) {
        std::fprintf(stderr, "vialora-levels: no folder %s for the report\n", line->reportFolder.c_str());
        return 1;
    }
    // Sorted before measuring, because the statistics are matched to levels by index below. The
    // stable sort keeps the given order for two files with the same number, such as a/5.xml and
    // b/5.xml.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const LevelFile& a, const LevelFile& b) { return a.number < b.number; });
    // A steady clock keeps the duration right even if the system time is changed during the run.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<LevelStats> stats = measureLevels(levels, line->options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::vector<BalanceRow> rows;
    bool allMeasured = true;
    for (size_t i = 0; i < levels.size(); ++i) {
        rows.push_back({levels[i].number, describeLevel(levels[i].path, levels[i].text), stats[i],
                        targetBandOf(levels[i].number)});
        // An unmeasured level keeps its row and the outputs are still produced; only the exit code
        // tells of it.
        if (!stats[i].measured) {
            std::fprintf(stderr, "%s: could not be measured\n", levels[i].path.c_str());
            allMeasured = false;
        }
    }
    std::fprintf(stderr, "vialora-levels: %zu levels, %d games per bot each, in %.1f s on %d workers\n",
                 levels.size(), line->options.games, seconds, line->options.workers);
    if (!line->jsonFile.empty()) {
        // "-" sends the JSON to stdout. The summary table is then left out below, so the output
        // stays parseable.
        if (line->jsonFile == "-") {
            std::printf("%s", balanceJson(rows).c_str());
        } else if (!writeFile(line->jsonFile, balanceJson(rows))) {
            return 1;
        }
    }
    if (!line->reportFolder.empty()) {
        const std::string folder =
            line->reportFolder.back() == '/' ? line->reportFolder : line->reportFolder + "/";
        const std::string command =
            "bash tools/levels/make_report.sh   # vialora-levels balance assets/Levels --games " +
            std::to_string(line->options.games) + " --seed " + std::to_string(line->options.seed) +
            " --seconds-per-move " + std::to_string(line->options.secondsPerMove) + " --report assets/Levels";
        // The chart is written first: if that fails, no report is written that refers to it.
        if (!writeFile(folder + "difficulty.svg", difficultySvg(rows)) ||
            !writeFile(folder + "REPORT.md", balanceReport(rows, line->options, command, "difficulty.svg"))) {
            return 1;
        }
    } else if (line->jsonFile != "-") {
        std::printf("%s\n%s", curveSummary(rows).c_str(), balanceTable(rows).c_str());
    }
    return allMeasured ? 0 : 1;
}
