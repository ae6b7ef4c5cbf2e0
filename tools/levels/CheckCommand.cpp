/*
 * Checks level files named on the command line: the arguments are expanded to paths, each text is
 * read and passed to LevelRules::check, and problems from all three steps are gathered in one list
 * before anything is printed.
 */
#include "CheckCommand.h"

#include <cstdio>

#include "LevelInputs.h"
#include "LevelRules.h"
#include "board/LevelFileReader.h"

int runCheckCommand(const std::vector<std::string>& arguments, const char* usage) {
    if (arguments.empty()) {
        std::fprintf(stderr, "vialora-levels: check needs level files or a folder\n%s", usage);
        return 2;
    }
    const LevelInputs inputs = expandLevelInputs(arguments);
    // Files missing from a folder are already problems here, so they alone lead to exit code 1.
    std::vector<std::string> problems = inputs.problems;
    for (const std::string& path : inputs.files) {
        const auto text = LevelFileReader::readFromDisk(path);
        if (!text) {
            problems.push_back(path + ": cannot be read");
            continue;
        }
        for (const std::string& problem : LevelRules::check(path, *text)) {
            problems.push_back(problem);
        }
    }
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    // The summary goes to stderr, which leaves only problem lines on stdout.
    std::fprintf(stderr, "vialora-levels: %zu level files checked, %zu problems\n", inputs.files.size(),
                 problems.size());
    return problems.empty() ? 0 : 1;
}
