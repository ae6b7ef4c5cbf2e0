#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/CCCell.h"

/// One swap the designer asks for: two neighbouring cells.
struct SimSwap {
    CCCell a;
    CCCell b;
};

/// The command line of vialora-sim.
struct SimOptions {
    enum class Mode { Moves, Games };
    enum class Strategy { Random, Greedy };

    std::string levelPath;
    Mode mode = Mode::Moves;
    std::vector<SimSwap> swaps;
    int games = 0;
    Strategy strategy = Strategy::Random;
    uint32_t seed = 1;
    bool json = false;
    int secondsPerMove = 3;
    int maxMoves = 200;
    bool log = false;

    /// The options, or nothing with the problem written to `error`.
    static std::optional<SimOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    /// "x1,y1,x2,y2;..." into swaps; false when malformed.
    static bool parseSwaps(const std::string& text, std::vector<SimSwap>& swaps);

    static const char* usage();
};
