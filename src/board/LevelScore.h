#pragma once

/// The result of a completed level: the final score and the stars it earns.
namespace LevelScore {

/// Adds points to a level score; a score that reaches the largest int stays there instead of
/// wrapping round to a negative one (a long game of nested power potions can get so far).
void addPoints(int& levelScore, int points);

/// The level score plus 1000 points for every move left, or for every second left on a level
/// without a move limit. A limit of -1 (none) adds nothing.
int finalScore(int levelScore, int movesLeft, int secondsLeft);

/// The final score that must be passed for `stars` (2 or 3) stars: 70 % or 85 % of the target
/// score, rounded down to whole thousands; 0 for one star, which every completed level earns.
int starThreshold(int stars, int targetScore);

/// 3 stars above the three-star threshold, 2 above the two-star one, otherwise 1.
int stars(int finalScore, int targetScore);

}  // namespace LevelScore
