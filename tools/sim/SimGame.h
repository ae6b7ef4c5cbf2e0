#pragma once

#include <memory>
#include <string>

#include "board/CGrid.h"
#include "board/LevelResolver.h"
#include "platform/RandomSource.h"

/// One game of a level on its own board and random source, with GameData's level-run fields
/// reset and filled from the level file.
class SimGame {
public:
    /// Loads the level text and settles the starting board. False from loaded() when the text
    /// cannot be parsed.
    SimGame(const std::string& levelPath, const std::string& levelText, uint32_t seed, int secondsPerMove);

    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    bool loaded() const { return loaded_; }
    CGrid& grid() { return grid_; }
    RandomSource& random() { return random_; }
    LevelResolver& resolver() { return resolver_; }
    bool playing() const { return resolver_.result() == LevelResolver::Result::Playing; }
    /// "won", "lost" or "playing".
    std::string resultName() const;
    /// The final score of a won game; the score reached otherwise.
    int endScore() const;

private:
    RandomSource random_;
    CGrid grid_;
    LevelResolver resolver_{grid_};
    bool loaded_ = false;
};
