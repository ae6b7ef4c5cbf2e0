#pragma once

#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "map/LevelGoalPreview.h"

/// The goals of a level as the popups over the map show them: the goals the level's display
/// shows (the first three, in its order) with their counts, and the picture of each as the
/// level's goals bubble draws it.
///
///     for (const ShownGoal& goal : shownGoals(preview)) {
///         auto icon = goalPicture(goal.kind);  // null when its image is missing
///     }
enum class GoalKind { Poison, Red, Yellow, Blue, Green, Orange, Violet, Frozen, Blocked, Super };

struct ShownGoal {
    GoalKind kind;
    int count;
};

std::vector<ShownGoal> shownGoals(const LevelGoalPreview& goals);
std::shared_ptr<Sprite> goalPicture(GoalKind kind);
/// The super potion as the board shows it: the gray body of its own image with the zap overlay
/// on it and a white glow breathing behind it.
std::shared_ptr<Sprite> superPotionPicture();
/// The file of the super potion's own image (its shadow's too).
std::string superPotionImagePath();
