#pragma once

#include <array>
#include <string>

/// What the level start shows of a level before it is played, read from its level file: the
/// goal counts, how many kinds of goal there are, the reference score and the goal flags. It is
/// read apart from the board, so the level being played is not disturbed.
///
///     const LevelGoalPreview goals = LevelGoalPreview::read(text);
///     if (goals.isTimedLevel) { ... }
struct LevelGoalPreview {
    enum Count { kRed, kYellow, kBlue, kGreen, kOrange, kViolet, kPoison, kMoves, kFrozen, kCounts };

    /// By Count: the colours and poison to collect, the move limit and the frozen cells.
    std::array<int, kCounts> goalCounts{};
    int goalKindCount = 0;
    int targetScore = 0;
    /// The blocked cells to clear and the super potions to use (0: no such goal).
    int blockedCount = 0;
    int superCount = 0;
    /// The time limit of a timed level.
    int seconds = 0;
    bool hasBlockedGoal = false;
    bool hasSuperGoal = false;
    bool isTimedLevel = false;
    bool hasRadioactiveGoal = false;

    /// A text that is not a level file leaves everything at zero (logged).
    static LevelGoalPreview read(const std::string& text);
};
