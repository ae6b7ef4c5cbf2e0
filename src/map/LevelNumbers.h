#pragma once

/// How levels follow each other on the menus: regular levels 1 to the level count, bonus levels
/// from 1000 on, bonus level 1000 + k - 1 belonging to the ten regular levels that end with 10 k.
///
///     LevelNumbers::next(1003, 110);  // 41: a bonus level leads back to the level after its ten
namespace LevelNumbers {

inline constexpr int kFirstBonusLevel = 1000;

bool isBonusLevel(int level);
/// The number the player reads: bonus levels count from 1 (level 1003 is "Bonus Level 4").
int shownNumber(int level);
/// The last bonus level there is (1010 with 110 levels).
int lastBonusLevel(int levelCount);
/// The level Next leads to; 0 after the last regular level and after the last bonus level,
/// where the game asks the player to wait for more levels.
int next(int level, int levelCount);
/// The level Bonus leads to: the ten's bonus level after a tenth regular level, else the next
/// number.
int bonus(int level);
/// Whether the result of this level offers Bonus: after every tenth regular level.
bool offersBonus(int level);

}  // namespace LevelNumbers
