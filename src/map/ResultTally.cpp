/*
 * Derives each shown number and star from one elapsed time, which only advance() changes and which
 * stops when the last earned star lights.
 */
#include "map/ResultTally.h"

#include <algorithm>

namespace {

// The fraction is cut off, not rounded: halfway from 0 to 25 gives 12. At fraction 1 the result is
// exactly `to`.
int partOf(int from, int to, float fraction) {
    return from + static_cast<int>(static_cast<double>(to - from) * fraction);
}

}  // namespace

ResultTally::ResultTally(int levelScore, int finalScore, int stars)
    : levelScore_(std::max(0, levelScore)),
      finalScore_(std::max(levelScore_, finalScore)),
      stars_(std::clamp(stars, 0, 3)) {}

void ResultTally::advance(float seconds) {
    if (seconds > 0) {
        elapsed_ = std::min(elapsed_ + seconds, kFirstStar + kStarSeconds * static_cast<float>(stars_));
    }
}

// Time for three stars is always enough; advance() cuts it to the stars earned.
void ResultTally::finish() {
    advance(kFirstStar + kStarSeconds * 3);
}

float ResultTally::progress(float start, float seconds) const {
    return std::clamp((elapsed_ - start) / seconds, 0.0f, 1.0f);
}

int ResultTally::score() const {
    return partOf(0, levelScore_, progress(kScoreStart, kScoreSeconds));
}

int ResultTally::total() const {
    return isBonusShown() ? partOf(levelScore_, finalScore_, progress(kBonusStart, kTotalSeconds)) : score();
}

bool ResultTally::isBonusShown() const {
    return elapsed_ >= kBonusStart;
}

int ResultTally::litStars() const {
    if (elapsed_ < kFirstStar) {
        return 0;
    }
    // The first star lights at 2.3 s without a wait; at 2.7 s the count is 1 + 1 = 2. The minimum
    // keeps zero stars at zero.
    return std::min(stars_, 1 + static_cast<int>((elapsed_ - kFirstStar) / kStarSeconds));
}

bool ResultTally::isFinished() const {
    return elapsed_ >= kFirstStar + kStarSeconds * static_cast<float>(stars_);
}
