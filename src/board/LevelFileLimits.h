#pragma once

/// The largest numbers a level file may give. No level of the game comes near them; a file past
/// one is a mistake, and both the game's reader and the level checker refuse it (a negative or
/// huge count would otherwise never run out, or overflow what it is counted into).
namespace LevelFileLimits {

constexpr int kMaxMoves = 99;
constexpr int kMaxSeconds = 600;
constexpr int kMaxScore = 10000000;
constexpr int kMaxColourGoal = 200;
constexpr int kMaxPoisonGoal = 50;
constexpr int kMaxSuperGoal = 20;
constexpr int kMaxBlockerLevel = 3;
constexpr int kMaxEmptyProbability = 100;

}  // namespace LevelFileLimits
