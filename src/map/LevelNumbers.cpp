/*
 * Plain arithmetic on level numbers, with no state kept: bonus leads from level 40 to bonus level
 * 1003, and next leads from 1003 back to 41.
 */
#include "map/LevelNumbers.h"

namespace LevelNumbers {

bool isBonusLevel(int level) {
    return level >= kFirstBonusLevel;
}

int shownNumber(int level) {
    return isBonusLevel(level) ? level - (kFirstBonusLevel - 1) : level;
}

int lastBonusLevel(int levelCount) {
    return levelCount / 10 + kFirstBonusLevel - 1;
}

int next(int level, int levelCount) {
    // The ends are tested first; otherwise 110 of 110 would lead to 111.
    if (level == levelCount || level == lastBonusLevel(levelCount)) {
        return 0;
    }
    return isBonusLevel(level) ? shownNumber(level) * 10 + 1 : level + 1;
}

int bonus(int level) {
    return offersBonus(level) ? level / 10 + kFirstBonusLevel - 1 : level + 1;
}

bool offersBonus(int level) {
    return level % 10 == 0 && !isBonusLevel(level);
}

}  // namespace LevelNumbers
