#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "app/SceneTable.h"
#include "engine/Scene.h"
#include "level/LevelScene.h"
#include "platform/BackgroundTasks.h"
#include "state/CGameData.h"

// A first matching swap in reading order, from the board as it stands.
inline std::pair<CCCell, CCCell> findMatchingSwap(const CGrid& grid) {
    for (int y = 9; y >= 1; --y) {
        for (int x = 1; x <= 9; ++x) {
            for (const CCCell other : {CCCell(x + 1, y), CCCell(x, y - 1)}) {
                if (grid.cellIsSwappable({x, y}) && grid.cellIsSwappable(other) &&
                    (grid.moveMakesLine({x, y}, other) || grid.moveMakesLine(other, {x, y}))) {
                    return {{x, y}, other};
                }
            }
        }
    }
    return {};
}

/// A level played through its scene as a player would: fingers on the window, frames stepped.
class LevelPlay : public SceneFixture {
protected:
    ~LevelPlay() override {
        LevelScene::setMovesLogFile("");
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(5));
    }

    /// Opens the level on a board seeded as `vialora --seed` does, and waits until it can be
    /// played (the goals bubble gone, the board still).
    LevelScene& open(int level, uint32_t seed = 1) {
        GameData.randomSource.seed(seed);
        GameData.currentLevel = level;
        driver().runScene(LevelScene::scene());
        driver().stepFrames(1);
        waitUntilPlayable();
        return scene();
    }

    LevelScene& scene() {
        for (const auto& child : driver().scene()->getChildren()) {
            if (auto* level = dynamic_cast<LevelScene*>(child.get())) {
                return *level;
            }
        }
        throw std::runtime_error("no level scene is running");
    }

    bool hasLevelScene() {
        for (const auto& child : driver().scene()->getChildren()) {
            if (dynamic_cast<LevelScene*>(child.get())) {
                return true;
            }
        }
        return false;
    }

    /// Steps frames until the board takes touches again, the level has been left or time is up.
    bool waitUntilPlayable(float maxSeconds = 20.0f) {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
            if (!hasLevelScene()) {
                return false;  // the level has been left
            }
            LevelScene& level = scene();
            if (!level.isInputLocked() && !level.getSequencer().isBusy()) {
                return true;
            }
            driver().stepFrames(1);
        }
        return false;
    }

    Vec2 windowPoint(CCCell cell) {
        const CGrid& grid = scene().getGrid();
        return grid.GetLocation() + grid.cellToLocation(cell);
    }

    /// A finger drags from one cell to its neighbour.
    void swap(CCCell a, CCCell b) {
        driver().touchDown(windowPoint(a));
        driver().touchMove(windowPoint(b));
        driver().touchUp(windowPoint(b));
    }

    void logMovesTo(const std::string& file) {
        moveLogFile_ = file;
        LevelScene::setMovesLogFile(file);
    }

    std::vector<std::string> loggedMoves() const {
        std::vector<std::string> lines;
        std::ifstream in(moveLogFile_);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::string moveLogFile_;
};

/// A level played through its scene, whose leaving goes to stand-ins that count the scenes asked for.
class LevelGame : public LevelPlay {
protected:
    LevelGame() {
        // Leaving a level goes to a stand-in map or a new attempt, as the game's table would.
        SceneTable::set(SceneId::Map, [this] {
            ++mapsShown;
            return Scene::create();
        });
        SceneTable::set(SceneId::Level, [this] {
            ++levelsStarted;
            return Scene::create();
        });
    }

    /// A matching swap by finger, played until the board is still.
    void playMatching() {
        const auto [a, b] = findMatchingSwap(scene().getGrid());
        ASSERT_TRUE(a.IsSet());
        swap(a, b);
        waitUntilPlayable();
    }

    int mapsShown = 0;
    int levelsStarted = 0;
};
