#pragma once

/// The tags of the level screen's nodes, by which the scene and its popups find them again.
namespace LevelTag {
// Children of the running scene.
inline constexpr int kScorePanel = 101;
inline constexpr int kScoreValue = 102;
inline constexpr int kMovesPanel = 103;
inline constexpr int kMovesValue = 104;
inline constexpr int kPauseMenu = 106;
inline constexpr int kPauseItem = 107;
inline constexpr int kPausePanel = 112;
inline constexpr int kTutorialBand = 300;
inline constexpr int kRunningLowWarning = 301;
inline constexpr int kMatchPoints = 302;
// Inside a goal panel (the panels themselves: GoalIndex::panelTag).
inline constexpr int kGoalCheck = 1;
inline constexpr int kGoalValue = 225;
inline constexpr int kGoalIcon = 226;
// The power-up panels and what they hold.
inline constexpr int kUndoButton = 230;
inline constexpr int kShuffleButton = 231;
inline constexpr int kUndoPanel = 232;
inline constexpr int kShufflePanel = 233;
inline constexpr int kUndoCount = 234;
inline constexpr int kShuffleCount = 235;
inline constexpr int kShufflePadlock = 237;
inline constexpr int kUndoPadlock = 238;
inline constexpr int kShuffleCaption = 239;
inline constexpr int kUndoCaption = 240;
// The star bar under the score, its fill and its star marks.
inline constexpr int kStarBar = 241;
inline constexpr int kStarBarFill = 242;
inline constexpr int kStarBarMark = 243;
// The level layer's board layer, and in it the tutorial's dimming tiles.
inline constexpr int kBoardLayer = 110;
inline constexpr int kDimmingTile = 129;
inline constexpr int kCursor = 130;
// The board layer's static layers: the cell squares and the frame around the board.
inline constexpr int kCellSquares = 132;
inline constexpr int kBoardFrame = 133;
inline constexpr int kTutorialHand = 131;
inline constexpr int kPopBurst = 134;
// The pause panel's board-sized backdrop and its labels.
inline constexpr int kPauseBackdrop = 113;
inline constexpr int kMusicCaption = 114;
inline constexpr int kMusicValue = 115;
inline constexpr int kSoundCaption = 116;
inline constexpr int kSoundValue = 117;
inline constexpr int kMusicMuteLabel = 118;
inline constexpr int kSoundMuteLabel = 119;
inline constexpr int kContinuesLabel = 236;
}  // namespace LevelTag

/// Drawing orders of the level screen.
namespace LevelZ {
// On the running scene.
inline constexpr int kDisplay = 61;
inline constexpr int kPauseMenu = 62;
inline constexpr int kMatchPoints = 98;
inline constexpr int kRunningLowWarning = 99;
inline constexpr int kTutorialBand = 100;
inline constexpr int kFlyingPotion = 999;
inline constexpr int kPausePanel = 1000;
// On the board layer.
inline constexpr int kCellSquare = 0;
inline constexpr int kTintedIce = 0;
inline constexpr int kOverlay = 10;
inline constexpr int kDimmingTile = 50;
inline constexpr int kMosaic = 61;
inline constexpr int kCursor = 90;
inline constexpr int kPopBurst = 92;
inline constexpr int kHand = 100;
inline constexpr int kBubblePopup = 1000;
/// A potion in row y (1 at the bottom) draws above the rows above it.
inline constexpr int potion(int row) {
    return 10 - row;
}
}  // namespace LevelZ

/// The tags of one power-up panel (undo or shuffle).
struct PowerUpPanelTags {
    int panelTag;
    int buttonTag;
    int countTag;
    int captionTag;
    int padlockTag;
};
