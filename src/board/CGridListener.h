#pragma once

#include "board/CCCell.h"

/// What the board reports to the level scene. Each call comes after the board data has been
/// updated. The board holds no sprites; the scene animates what it hears here.
class CGridListener {
public:
    virtual ~CGridListener() = default;

    /// A new potion was written into the cell (dropping in from above).
    virtual void OnNewTile(CCCell cell) = 0;
    /// The record of `from` was copied to `to`; `from` is now " " and destroyed.
    virtual void OnMoveTile(CCCell from, CCCell to) = 0;
    /// A hit thawed a frozen potion or cured a radioactive one.
    virtual void OnThawTile(CCCell cell) = 0;
    /// A hit took one level off the cell's blocker.
    virtual void OnUnblockTile(CCCell cell) = 0;
    /// The potion was destroyed and is not collectible.
    virtual void OnDestroyTile(CCCell cell) = 0;
    /// The potion was destroyed and counts for a shown goal.
    virtual void OnCollectTile(CCCell cell) = 0;
    /// The cell's type just became a power type.
    virtual void OnChangeTile(CCCell cell) = 0;
    /// The shuffle asks the scene to exchange two cells (with CGrid::cellSwap) and move them.
    virtual void OnSwapTile(CCCell a, CCCell b) = 0;
    /// The cell just became radioactive.
    virtual void OnMakeRadioActive(CCCell cell) = 0;
};
