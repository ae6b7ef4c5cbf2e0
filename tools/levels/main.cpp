// vialora-levels: checks the level files and measures their difficulty with the simulator's bots.

#include <cstdio>
#include <string>
#include <vector>

#include "BalanceCommand.h"
#include "CheckCommand.h"

namespace {

// Printed here when the command is missing or unknown, and handed to both commands with their
// arguments.
const char* kUsage =
    "usage: vialora-levels check FILE|FOLDER...\n"
    "       vialora-levels balance FILE|FOLDER... --games N [--seed S] [--jobs J]\n"
    "                      [--seconds-per-move S] [--max-moves M] [--report FOLDER] [--json FILE]\n"
    "A folder stands for every level the game ships: 1 to 110 and bonus 1000 to 1010.\n"
    "check    format and design rules; one line per problem, exit status 1 when there is any\n"
    "balance  greedy and random bot games per level (seeds from S and the level number);\n"
    "         prints the table, or writes REPORT.md and difficulty.svg into --report FOLDER;\n"
    "         --json writes one line of figures per level (\"-\" for standard output)\n";

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is skipped, so "vialora-levels check Levels/12.xml" gives "check" as
    // arguments[0] and leaves "Levels/12.xml" for rest.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        // Status 2 stands for wrong usage, apart from the 1 that check gives for problems in a
        // level.
        return 2;
    }
    // An empty list has returned above, so begin() + 1 is valid; a command on its own leaves rest
    // empty.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments[0] == "check") {
        return runCheckCommand(rest, kUsage);
    }
    if (arguments[0] == "balance") {
        return runBalanceCommand(rest, kUsage);
    }
    std::fprintf(stderr, "vialora-levels: unknown command \"%s\"\n%s", arguments[0].c_str(), kUsage);
    return 2;
}
