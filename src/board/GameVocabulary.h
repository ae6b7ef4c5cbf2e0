#pragma once

/// The words the board, the level screens and the tools share: cell codes, potion types, goal
/// indices and the display tags of the goal panels.
///
///     if (grid.cellToCode(cell) == CellCode::kHole) { ... }
///     const int panelTag = GoalIndex::panelTag(GoalIndex::kFrozen);

/// What a cell holds: a colour letter, poison, an empty potion, a super potion, a hole (no cell
/// of the board's shape) or nothing yet.
namespace CellCode {
inline constexpr char kRed = 'R';
inline constexpr char kYellow = 'Y';
inline constexpr char kBlue = 'B';
inline constexpr char kGreen = 'G';
inline constexpr char kOrange = 'O';
inline constexpr char kViolet = 'V';
inline constexpr char kPoison = 'X';
inline constexpr char kEmpty = 'E';
inline constexpr char kSuper = '!';
inline constexpr char kHole = ' ';
inline constexpr char kNeverSet = 'N';
/// The six colours in goal-index order (goal index 1 is red).
inline constexpr const char* kColours = "RYBGOV";
}  // namespace CellCode

/// What a potion does when it is set off.
namespace PotionType {
inline constexpr int kNormal = 1;
inline constexpr int kBomb = 2;
inline constexpr int kZap = 3;
inline constexpr int kSuper = 4;
}  // namespace PotionType

/// The index of a goal in GameData's levelGoals and levelCollected.
namespace GoalIndex {
inline constexpr int kPoison = 0;
inline constexpr int kRed = 1;
inline constexpr int kViolet = 6;
inline constexpr int kFrozen = 7;
inline constexpr int kBlocked = 8;
inline constexpr int kSuperUsed = 9;
/// Goal indices run from 0 to kCount - 1.
inline constexpr int kCount = 10;
/// The code shown for indices 0 to 6, in order.
inline constexpr const char* kCodes = "XRYBGOV";

/// The level screen's goal panel of a goal index has this tag.
inline constexpr int kFirstPanelTag = 118;
inline constexpr int panelTag(int index) { return kFirstPanelTag + index; }
}  // namespace GoalIndex
