// Match detection: lines, L and T shapes, special swaps, poisons brought down, power potions.

#include <array>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "board/GameVocabulary.h"
#include "board/LevelScore.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

// Finds and carries out the combinations on the board, one wave for each call of
// checkForCombinations(bool). A wave clears the affected flags, tries the special swap of power
// potions if it is the first after a swap, and otherwise scans for anchors, the cells from which
// runs and shapes are measured to the right and upwards. What is found goes through
// handleCombination, which may keep one cell as a new power potion and hits the rest. beginCell
// and endCell must still hold the player's swap during the first wave, as they decide the special
// swap and which cell is kept. testForCombinations asks the same question without changing the
// board.
constexpr int kPointsBomb = 50;
constexpr int kPointsZap = 100;
constexpr int kPointsSuper = 200;
// From here on the points reward swapping two power potions, while those above reward making one.
constexpr int kPointsBombBomb = 100;
constexpr int kPointsZapBomb = 150;
constexpr int kPointsZapZap = 200;
constexpr int kPointsSuperSuper = 400;

/// The nine L and T shapes as offsets from the anchor, in the order they are tried.
constexpr std::array<std::array<CCCell, 4>, 9> kShapes = {{
    {{{1, 0}, {2, 0}, {2, 1}, {2, 2}}},
    {{{1, 0}, {2, 0}, {2, -1}, {2, -2}}},
    {{{1, 0}, {2, 0}, {0, 1}, {0, 2}}},
    {{{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
    {{{0, 1}, {0, 2}, {-1, 2}, {1, 2}}},
    {{{0, 1}, {0, 2}, {1, 1}, {2, 1}}},
    {{{1, 0}, {2, 0}, {2, -1}, {2, 1}}},
    {{{1, 0}, {2, 0}, {1, 1}, {1, 2}}},
    {{{1, 0}, {2, 0}, {1, -1}, {1, -2}}},
}};

/// The 5 x 5 square around a bomb swapped with a bomb, inner ring first.
constexpr std::array<CCCell, 24> kBombBombSquare = {{
    {-1, -1}, {-1, 0},  {-1, 1}, {0, 1},  {1, 1},  {1, 0},  {1, -1}, {0, -1},
    {-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2},  {1, 2},
    {2, 2},   {2, 1},   {2, 0},  {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2},
}};

}  // namespace

// A special swap takes the whole wave, and the scan is then skipped. When nothing is found,
// beginCell and endCell keep their values; after a find they are cleared, so later waves no longer
// favour the swapped cells.
bool CGrid::checkForCombinations(bool firstWaveAfterSwap) {
    resetAffected();
    const bool found = (firstWaveAfterSwap && _specialSwap()) || _scanAnchors();
    if (!found) {
        return false;
    }
    beginCell = CCCell{};
    endCell = CCCell{};
    for (int x = 1; x <= 9; ++x) {
        // This also takes a poison that _tryAnchor passed over because the swap had just moved it.
        // Such a poison is no find by itself and goes only when something else in the wave was
        // found.
        if (cellToCode({x, 1}) == CellCode::kPoison) {
            DestroyCell({x, 1});
            _applyPoisonRule();
        }
    }
    return true;
}

namespace {

/// The columns whose anchors a change in `columns` can concern: an anchor's runs and shapes
/// reach from one column to its left to two to its right.
unsigned nearbyColumns(unsigned columns) {
    // Spreads each column two to either side and keeps bits 1 to 9: a change in column 5 gives
    // columns 3 to 7, one in column 1 gives 1 to 3.
    return (columns | columns << 1 | columns << 2 | columns >> 1 | columns >> 2) & 0x3FEu;
}

}  // namespace

bool CGrid::_scanAnchors() {
    // An anchor away from every change since the last scan found nothing then and has nothing
    // new to find; changes made by this scan's own combinations bring their neighbourhood in as
    // it goes. Poisons in the bottom row are looked at always.
    BoardMask region = BoardMask::ofColumns(nearbyColumns(masks.takeChangedColumns()));
    const auto candidatesIn = [this](const BoardMask& area) {
        // Uses other() rather than freeOther(), so that a blocked or radioactive poison in the
        // bottom row is looked at too.
        return (_anchorCandidates() & area) | (masks.other() & BoardMask::ofRow(1));
    };
    BoardMask candidates = candidatesIn(region);
    uint32_t changes = masks.changes();
    bool found = false;
    while (candidates.any()) {
        const int bit = candidates.lowest();
        // The call stands before `|| found` so that the anchor is still tried after an earlier
        // find.
        found = _tryAnchor({BoardMask::columnOf(bit), BoardMask::rowOf(bit)}) || found;
        if (masks.changes() == changes) {
            candidates.clearLowest();
            continue;
        }
        changes = masks.changes();
        // Reads the changed columns without taking them, so they remain marked for the next scan.
        // That matters because the next line drops the anchors already passed, and only a later
        // scan will look at those again.
        region |= BoardMask::ofColumns(nearbyColumns(masks.changedColumns()));
        candidates = candidatesIn(region) & BoardMask::above(bit);
    }
    return found;
}

BoardMask CGrid::_anchorCandidates() const {
    // A colour anchor needs a run of three to the right or upwards (every shape starts with
    // one); other codes are tried one by one.
    BoardMask candidates = masks.freeOther();
    for (int slot = 0; slot < 6; ++slot) {
        const BoardMask& colour = masks.freeColour(slot);
        // Anchor (4,3) qualifies upwards when (4,4) and (4,5) are free potions of its colour as
        // well.
        const BoardMask upwards = colour.ahead(1) & colour.ahead(2);
        const BoardMask rightwards =
            colour.ahead(BoardMask::kColumnStep) & colour.ahead(2 * BoardMask::kColumnStep);
        candidates |= colour & (upwards | rightwards);
    }
    return candidates;
}

// Reports a find either for a poison that has reached the bottom row or for a run or shape
// starting at the cell. A poison that is one of the two swapped cells is left to
// checkForCombinations(bool).
bool CGrid::_tryAnchor(CCCell cell) {
    const CCCellData& data = _at(cell);
    // A destroyed poison waiting under a fixed potion has already been collected; counting it
    // again would report a find on every wave and never settle.
    if (cell.y == 1 && data.code == CellCode::kPoison && !data.destroyed && !(cell == beginCell) &&
        !(cell == endCell)) {
        DestroyCell(cell);
        _applyPoisonRule();
        return true;
    }
    if (data.code != CellCode::kHole && data.code != CellCode::kEmpty && cellIsDestroyable(cell) &&
        data.blocked == 0 && !data.radioactive) {
        return checkForCombinations(cell, false);
    }
    return false;
}

// Asks for another poison only while both the collected and the added counts are below the goal.
// With a goal of 5, 3 collected and 5 added, enough are already on their way and nothing is set.
void CGrid::_applyPoisonRule() {
    const int goal = GameData.levelGoals[0];
    if (GameData.levelCollected[0] < goal && poisonsAdded < goal) {
        poisonPending = true;
    }
}

// Handles a swap of two power potions, or of a super potion with anything that is destroyable and
// not empty. Every other swap returns false and is left to the scan, including a bomb or zap
// potion swapped with a normal one. The two-super case must be tested before the last branch,
// which would also accept it.
bool CGrid::_specialSwap() {
    const CCCell b = beginCell;
    const CCCell e = endCell;
    if (!cellIsDestroyable(b) || !cellIsDestroyable(e) || cellToCode(b) == CellCode::kEmpty ||
        cellToCode(e) == CellCode::kEmpty) {
        return false;
    }
    const int typeB = cellToType(b);
    const int typeE = cellToType(e);
    if (typeB == PotionType::kSuper && typeE == PotionType::kSuper) {
        LevelScore::addPoints(GameData.levelScore, kPointsSuperSuper);
        handleSuperCombination('-', PotionType::kSuper);
    } else if (typeB == PotionType::kZap && typeE == PotionType::kZap) {
        LevelScore::addPoints(GameData.levelScore, kPointsZapZap);
        _hitCross(e, 1);
    } else if (typeB == PotionType::kBomb && typeE == PotionType::kBomb) {
        LevelScore::addPoints(GameData.levelScore, kPointsBombBomb);
        // The square leaves out e itself but holds its neighbour b. Near an edge it reaches off
        // the field, so OnDestroyCell has to cope with such cells.
        for (const CCCell& offset : kBombBombSquare) {
            OnDestroyCell({e.x + offset.x, e.y + offset.y});
        }
    } else if ((typeB == PotionType::kZap && typeE == PotionType::kBomb) ||
               (typeB == PotionType::kBomb && typeE == PotionType::kZap)) {
        LevelScore::addPoints(GameData.levelScore, kPointsZapBomb);
        _hitCross(e, 2);
    } else if (typeB == PotionType::kSuper || typeE == PotionType::kSuper) {
        const CCCell super = typeB == PotionType::kSuper ? b : e;
        const CCCell other = typeB == PotionType::kSuper ? e : b;
        ++GameData.levelCollected[GoalIndex::kSuperUsed];
        const char code = cellToCode(other);
        // The super potion first becomes a normal potion of the other one's code, so the call
        // below treats it like the rest of that colour. Swapped with a bomb, for instance, it
        // turns into a bomb together with them.
        _at(super).type = PotionType::kNormal;
        _at(super).code = code;
        _changed(super);
        handleSuperCombination(code, cellToType(other));
    } else {
        return false;
    }
    return true;
}

// Hits 2 * halfWidth + 1 full rows and as many columns, so 1 gives three of each and 2 gives five.
// Cells where they cross are passed to OnDestroyCell twice, and rows or columns beyond the edge
// are passed as well.
void CGrid::_hitCross(CCCell centre, int halfWidth) {
    for (int i = 1; i <= 9; ++i) {
        for (int d = halfWidth; d >= -halfWidth; --d) {
            OnDestroyCell({i, centre.y + d});
        }
    }
    for (int j = 1; j <= 9; ++j) {
        for (int d = halfWidth; d >= -halfWidth; --d) {
            OnDestroyCell({centre.x + d, j});
        }
    }
}

// Looks at the whole board, not just the changed columns, and leaves the record of changed columns
// alone for the next real scan. It stops at the first find.
bool CGrid::testForCombinations() {
    for (BoardMask left = _anchorCandidates() | (masks.other() & BoardMask::ofRow(1)); left.any();
         left.clearLowest()) {
        const int bit = left.lowest();
        const CCCell cell{BoardMask::columnOf(bit), BoardMask::rowOf(bit)};
        const CCCellData& data = _at(cell);
        if (cell.y == 1 && data.code == CellCode::kPoison && !data.destroyed) {
            return true;
        }
        if (data.code != CellCode::kHole && data.code != CellCode::kEmpty && cellIsDestroyable(cell) &&
            checkForCombinations(cell, true)) {
            return true;
        }
    }
    return false;
}

// Counts the anchor too, so the result is at least 1, and looks in one direction only.
int CGrid::_runLength(CCCell anchor, int dx, int dy) const {
    const char code = cellToCode(anchor);
    int length = 1;
    CCCell next{anchor.x + dx, anchor.y + dy};
    while (!IsCellOutOfBounds(next) && DoesCellColorMatch(next, code)) {
        ++length;
        next = {next.x + dx, next.y + dy};
    }
    return length;
}

// Lists the run from its far end back to the anchor and pads it with unset cells, which
// handleCombination drops. A run of three to the right from (2,4) becomes (4,4), (3,4), (2,4) and
// six unset cells.
void CGrid::_handleRun(int type, CCCell anchor, int length, int dx, int dy) {
    CCCell run[9];
    for (int i = 0; i < 9; ++i) {
        const int step = length - 1 - i;
        run[i] = step >= 0 ? CCCell{anchor.x + step * dx, anchor.y + step * dy} : CCCell{};
    }
    handleCombination(type, run[0], run[1], run[2], run[3], run[4], run[5], run[6], run[7], run[8]);
}

// The order decides what is made: runs of five or more, then L and T shapes, then runs of four or
// three. With testOnly the early checks for five are skipped, since a run of three is enough for
// the answer further down.
bool CGrid::checkForCombinations(CCCell anchor, bool testOnly) {
    const CCCellData& data = _at(anchor);
    if (data.destroyed || data.blocked != 0 || data.radioactive) {
        return false;
    }
    // Every run and every shape goes through the right or the upper neighbour: without one of
    // them in the anchor's colour there is nothing to find (most anchors stop here).
    const CCCell right1{anchor.x + 1, anchor.y};
    const CCCell up1{anchor.x, anchor.y + 1};
    const bool rightMatches = !IsCellOutOfBounds(right1) && DoesCellColorMatch(right1, data.code);
    const bool upMatches = !IsCellOutOfBounds(up1) && DoesCellColorMatch(up1, data.code);
    if (!rightMatches && !upMatches) {
        return false;
    }
    const int right = _runLength(anchor, 1, 0);
    if (!testOnly && right >= 5) {
        _handleRun(4, anchor, right, 1, 0);
        return true;
    }
    const int up = _runLength(anchor, 0, 1);
    if (!testOnly && up >= 5) {
        _handleRun(4, anchor, up, 0, 1);
        return true;
    }
    // Every shape starts with the first two cells of the run to the right or of the run upwards,
    // so without a run of three there is nothing to find. Once a shape has been acted on, every
    // later shape is tried in full: destroying the anchor hits its blocked and radioactive
    // neighbours, and a freed cell can complete another shape.
    if (right < 3 && up < 3) {
        return false;
    }
    bool shapeFound = false;
    for (const auto& shape : kShapes) {
        // The first offset of a shape is either {1, 0} or {0, 1}, so its x tells which of the two
        // runs the shape needs.
        if (!shapeFound && (shape[0].x == 1 ? right : up) < 3) {
            continue;
        }
        CCCell c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = {anchor.x + shape[i].x, anchor.y + shape[i].y};
        }
        shapeFound = checkForTLCombination(anchor, c[0], c[1], c[2], c[3], testOnly) || shapeFound;
    }
    if (shapeFound) {
        return true;
    }
    const auto kindOf = [](int length) {
        return length >= 5 ? PotionType::kSuper : (length == 4 ? PotionType::kBomb : PotionType::kNormal);
    };
    const int rightAgain = _runLength(anchor, 1, 0);
    const bool rightFound = rightAgain >= 3;
    if (rightFound && !testOnly) {
        const int kind = kindOf(rightAgain);
        if (kind == PotionType::kBomb) {
            // The bonus depends on the length of the run alone, even if handleCombination then
            // keeps no cell as a bomb.
            LevelScore::addPoints(GameData.levelScore, kPointsBomb);
            _playSound("Audio/potion_bomb_power_up.wav");
        }
        _handleRun(kind, anchor, rightAgain, 1, 0);
    }
    // Runs of three in both directions would already have been taken as an L shape. After a run to
    // the right, this one can therefore only be there if those hits freed a cell, which is why it
    // is measured afterwards.
    const int upAgain = _runLength(anchor, 0, 1);
    if (upAgain >= 3) {
        if (!testOnly) {
            const int kind = kindOf(upAgain);
            if (kind == PotionType::kBomb) {
                LevelScore::addPoints(GameData.levelScore, kPointsBomb);
                _playSound("Audio/potion_bomb_power_up.wav");
            }
            _handleRun(kind, anchor, upAgain, 0, 1);
        }
        return true;
    }
    return rightFound;
}

// All five cells must be on the field and match the anchor's colour, or nothing is touched. The
// anchor's own destroyed, blocked and radioactive state is checked by the caller.
bool CGrid::checkForTLCombination(CCCell anchor, CCCell c1, CCCell c2, CCCell c3, CCCell c4, bool testOnly) {
    const CCCell others[4] = {c1, c2, c3, c4};
    if (IsCellOutOfBounds(anchor)) {
        return false;
    }
    const char code = cellToCode(anchor);
    for (const CCCell& cell : others) {
        if (IsCellOutOfBounds(cell) || !DoesCellColorMatch(cell, code)) {
            return false;
        }
    }
    if (!testOnly) {
        handleCombination(3, anchor, c1, c2, c3, c4);
        LevelScore::addPoints(GameData.levelScore, kPointsZap);
        _playSound("Audio/potion_zap_power_up.wav");
    }
    return true;
}

// Hits each given cell except the keeper, which becomes the power potion. For a run of four from
// (2,4) to the right with endCell at (3,4), the list is (5,4), (4,4), (3,4), (2,4); index 2 is
// kept and the other three are hit.
void CGrid::handleCombination(int type, CCCell c1, CCCell c2, CCCell c3, CCCell c4, CCCell c5, CCCell c6,
                              CCCell c7, CCCell c8, CCCell c9) {
    const CCCell given[9] = {c1, c2, c3, c4, c5, c6, c7, c8, c9};
    CCCell gathered[9];
    int count = 0;
    for (const CCCell& cell : given) {
        if (cell.IsSet()) {
            gathered[count++] = cell;
        }
    }
    if (count == 0) {
        return;
    }
    int keeper = -1;
    if (type == PotionType::kNormal) {
        _playSound("Audio/potion_pop.wav");
    } else if (type >= PotionType::kBomb && type <= PotionType::kSuper) {
        for (int i = 0; i < count && keeper < 0; ++i) {
            if (gathered[i] == beginCell || gathered[i] == endCell) {
                keeper = i;
            }
        }
        // Neither swapped cell is part of the combination, as in waves after the first, so chance
        // picks the keeper.
        if (keeper < 0) {
            keeper = random->below(count);
        }
        if (cellToType(gathered[keeper]) == PotionType::kNormal) {
            _makeKeeper(gathered[keeper], type);
        } else {
            // The chosen cell is already a power potion. It is not overwritten, so no keeper
            // remains and it is hit with the others.
            keeper = -1;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (i != keeper) {
            OnDestroyCell(gathered[i]);
        }
    }
}

// The keeper is never passed to OnDestroyCell by handleCombination, so the effects of a hit on
// ice, blocker and radioactivity are settled here. Thawing counts for its goal at once, a blocker
// only when its last level goes, and curing radioactivity adds to no goal.
void CGrid::_makeKeeper(CCCell keeper, int type) {
    CCCellData& data = _at(keeper);
    data.type = static_cast<int8_t>(type);
    _changed(keeper);
    scene->OnChangeTile(keeper);
    if (data.frozen) {
        data.frozen = false;
        _changed(keeper);
        ++GameData.levelCollected[GoalIndex::kFrozen];
        scene->OnThawTile(keeper);
    }
    if (data.blocked != 0) {
        --data.blocked;
        _changed(keeper);
        if (data.blocked <= 0) {
            ++GameData.levelCollected[GoalIndex::kBlocked];
        }
        scene->OnUnblockTile(keeper);
    }
    if (data.radioactive) {
        data.radioactive = false;
        _changed(keeper);
        scene->OnThawTile(keeper);
    }
    if (type == PotionType::kSuper) {
        data.code = CellCode::kSuper;
        _changed(keeper);
        LevelScore::addPoints(GameData.levelScore, kPointsSuper);
        _playSound("Audio/potion_super.wav");
    }
}

// For a normal or super type every cell of the code is hit at once. For a bomb or zap type those
// cells only take on that type, and delayedColor leaves setting them off to a later step.
void CGrid::handleSuperCombination(char code, int type) {
    if (type == PotionType::kNormal || type == PotionType::kSuper) {
        _hitAllOfCode(code);
    } else if (type == PotionType::kBomb || type == PotionType::kZap) {
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                if (cellToCode({x, y}) == code) {
                    _at({x, y}).type = static_cast<int8_t>(type);
                    _changed({x, y});
                    scene->OnChangeTile({x, y});
                }
            }
        }
        delayedColor = code;
    }
}

// The code '-' matches every cell, which is how two swapped super potions clear the board.
void CGrid::_hitAllOfCode(char code) {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (code == '-' || cellToCode({x, y}) == code) {
                OnDestroyCell({x, y});
            }
        }
    }
}

bool CGrid::destroyAllPowerups() {
    bool destroyedAny = false;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCellData& data = _at({x, y});
            if (data.code != CellCode::kHole && !_isFixed(data) && data.type != PotionType::kNormal) {
                // The hit stands before `|| destroyedAny`, so the loop goes on hitting power
                // potions after the first success. Only a return value of 1 counts as destroyed.
                destroyedAny = OnDestroyCell({x, y}) == 1 || destroyedAny;
            }
        }
    }
    return destroyedAny;
}
