// vialora-sim: plays a level without a screen, for level design and tests.

#include <cstdio>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimReports.h"
#include "board/CGrid.h"
#include "board/LevelFileReader.h"
#include "platform/Log.h"
#include "state/CGameData.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::printf("%s", SimOptions::usage());
        return 0;
    }
    std::string error;
    const auto options = SimOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "vialora-sim: %s\n%s", error.c_str(), SimOptions::usage());
        return 2;
    }
    const auto levelText = LevelFileReader::readFromDisk(options->levelPath);
    if (!levelText) {
        std::fprintf(stderr, "vialora-sim: cannot read level %s\n", options->levelPath.c_str());
        return 1;
    }
    // Read the level once to show the problems found in the file (their lines name it); during
    // play the board's log is only chatter.
    if (!options->log) {
        const std::string path = options->levelPath;
        Log::setSink([path](const std::string& line) {
            if (line.find(path) != std::string::npos) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        });
    }
    CGrid probe;
    int goalKinds = 0;
    GameData.resetLevelRun();
    const bool parsed = LevelFileReader([&levelText](const std::string&) {
                            return levelText;
                        }).load(options->levelPath, probe, goalKinds);
    if (!options->log) {
        Log::setSink(Log::discard);
    }
    if (!parsed) {
        std::fprintf(stderr, "vialora-sim: cannot parse level %s\n", options->levelPath.c_str());
        return 1;
    }
    // Without a limit a bot game would never end: such a file is not a level.
    if (GameData.movesLeft == -1 && GameData.secondsLeft == -1) {
        std::fprintf(stderr, "vialora-sim: %s is not a level: it gives neither moves nor time\n",
                     options->levelPath.c_str());
        return 1;
    }
    return options->mode == SimOptions::Mode::Moves ? runMoves(*options, *levelText)
                                                    : runGames(*options, *levelText);
}
