#pragma once

#include "platform/Geometry.h"

/// The room a level's board and display take, in the level's own units (the cell size chosen
/// at launch), and the view scale at which they fit a window of any size: the level is drawn
/// scaled by it, and laid out in the window divided by it.
///
///     const LevelViewRoom room{504, 18, {104, 104}};
///     room.viewScaleFor({540, 960});  // 1: the window the cell size was chosen for, roomy enough
///     room.viewScaleFor({800, 900});  // larger: the board grows with the window
struct LevelViewRoom {
    float board = 0.0f;   ///< The board's side.
    float margin = 0.0f;  ///< Between the board and the window's edge at launch.
    /// What the display takes beside the board: the height of the strips above and below it in
    /// portrait, the width of the columns left and right of it in landscape.
    Size strip;

    /// The smallest window (in level units) that holds the board with its margin and the
    /// display's strips on both sides of it, with half a margin between: above and below in
    /// portrait, left and right in landscape (wider than high).
    Size neededFor(bool landscape) const;
    /// The largest scale at which that room fits the window: at most 1 in the window the cell
    /// size was chosen for, and exactly 1 there when the display fits it as it is.
    float viewScaleFor(Size window) const;
};
