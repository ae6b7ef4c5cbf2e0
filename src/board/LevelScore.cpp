/*
 * Reckons scores and stars from plain numbers, without state of its own. Sums are made in long
 * long and limited before they return to int.
 */
#include "board/LevelScore.h"

#include <algorithm>
#include <limits>

namespace LevelScore {

void addPoints(int& levelScore, int points) {
    const long long total = static_cast<long long>(levelScore) + points;
    levelScore = static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int finalScore(int levelScore, int movesLeft, int secondsLeft) {
    // -1 means no move limit. With 0 moves left the seconds are not used instead.
    const int left = movesLeft != -1 ? movesLeft : secondsLeft;
    // A level with neither limit has nothing left to reward (and must not lose 1000 points).
    if (left <= 0) {
        return levelScore;
    }
    const long long total = levelScore + 1000LL * left;
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

int starThreshold(int stars, int targetScore) {
    const double target = targetScore;
    if (stars >= 3) {
        // A target of 15000 gives 12750, cut to 12000; for two stars 10500 becomes 10000.
        return static_cast<int>((target - target * 0.15) * 0.001) * 1000;
    }
    return stars == 2 ? static_cast<int>((target - target * 0.3) * 0.001) * 1000 : 0;
}

int stars(int finalScore, int targetScore) {
    // The threshold must be passed: exactly 12000 there earns two stars.
    if (finalScore > starThreshold(3, targetScore)) {
        return 3;
    }
    return finalScore > starThreshold(2, targetScore) ? 2 : 1;
}

}  // namespace LevelScore
