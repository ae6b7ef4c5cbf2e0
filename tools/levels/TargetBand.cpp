#include "TargetBand.h"

#include <algorithm>

TargetBand targetBandOf(int level) {
    if (level >= 1000) {
        return {70, 85, 100};
    }
    if (level <= 10) {
        return {90, 96, 100};
    }
    // By place in the decade, 1st to 10th.
    static constexpr int kTargets[10] = {85, 75, 66, 74, 58, 68, 55, 48, 40, 60};
    const int target = kTargets[(level - 1) % 10];
    // No level is a wall: whatever the band, never below 20 %.
    return {std::max(20, target - 12), target, std::min(100, target + 12)};
}

double threeStarShareOf(int level) {
    if (level >= 1000) {
        return 0.5;
    }
    // A half up to level 20, a quarter from level 80, in a straight line between.
    const double t = std::clamp((level - 20) / 60.0, 0.0, 1.0);
    return 0.5 - 0.25 * t;
}
