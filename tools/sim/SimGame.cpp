/*
 * Sets up one simulated game from level text already in memory and reports its outcome, sharing
 * the run's state through the global GameData.
 */
#include "SimGame.h"

#include <optional>

#include "board/LevelFileReader.h"
#include "state/CGameData.h"

SimGame::SimGame(const std::string& levelPath, const std::string& levelText, uint32_t seed,
                 int secondsPerMove)
    : random_(seed) {
    GameData.resetLevelRun();
    grid_.setRandomSource(&random_);
    resolver_.setSecondsPerMove(secondsPerMove);
    // The reader's source ignores the name it is asked for and returns the given text.
    const LevelFileReader reader(
        [&levelText](const std::string&) { return std::optional<std::string>(levelText); });
    int goalKinds = 0;
    loaded_ = reader.load(levelPath, grid_, goalKinds);
    // The resolver is started only on a loaded board.
    if (loaded_) {
        resolver_.start();
    }
}

std::string SimGame::resultName() const {
    switch (resolver_.result()) {
        case LevelResolver::Result::Won:
            return "won";
        case LevelResolver::Result::Lost:
            return "lost";
        case LevelResolver::Result::Playing:
            break;
    }
    return "playing";
}

// Lost and unfinished games report the running score.
int SimGame::endScore() const {
    return resolver_.result() == LevelResolver::Result::Won ? resolver_.finalScore() : GameData.levelScore;
}
