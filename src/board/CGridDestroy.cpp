// Destruction with its side effects, falling and refill, and the spread of radioactivity.

#include <bit>
#include <vector>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "board/GameVocabulary.h"
#include "board/LevelScore.h"
#include "platform/Log.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

constexpr int kPointsHit = 20;

/// The lowest row of `rows` (bit y for row y) from `fromRow` on; 10 when there is none.
int nextRow(unsigned rows, int fromRow) {
    // The two shifts clear the rows below fromRow: rows 1, 2 and 4 seen from row 3 leave row 4.
    const unsigned left = rows >> fromRow << fromRow;
    return left != 0 ? std::countr_zero(left) : 10;
}

}  // namespace

// Hits this one cell without touching others. A hit takes off one layer, first the frost, then the
// blocker, then the radioactivity, so a frozen cell with a blocker of 2 is destroyed by the fourth
// hit. The answer is 1 only when the cell itself is destroyed.
int CGrid::DestroyCell(CCCell cell) {
    if (IsCellOutOfBounds(cell)) {
        return 0;
    }
    CCCellData& data = _at(cell);
    if (data.destroyed) {
        return 0;
    }
    LevelScore::addPoints(GameData.levelScore, kPointsHit);
    // Every hit changes the record (OnDestroyCell's affected flag included), so each branch
    // updates the masks before it reports.
    if (data.frozen) {
        data.frozen = false;
        _changed(cell);
        ++GameData.levelCollected[GoalIndex::kFrozen];
        scene->OnThawTile(cell);
        return 0;
    }
    if (data.blocked != 0) {
        --data.blocked;
        _changed(cell);
        if (data.blocked < 1) {
            ++GameData.levelCollected[GoalIndex::kBlocked];
        }
        scene->OnUnblockTile(cell);
        return 0;
    }
    if (data.radioactive) {
        data.radioactive = false;
        _changed(cell);
        // A cure makes the next onFallComplete pass without spreading.
        spreadRadioactive = false;
        scene->OnThawTile(cell);
        return 0;
    }
    data.destroyed = true;
    _changed(cell);
    ++GameData.levelCollected[colorToIndex(data.code)];
    if (cellIsCollectible(cell)) {
        scene->OnCollectTile(cell);
    } else {
        scene->OnDestroyTile(cell);
    }
    return 1;
}

// Hits a cell and, if that destroys it, passes the hit on to its neighbours and sets off its
// power. The affected flag allows one hit per cell and wave, however many chains reach it.
// resetAffected must run between waves, or a cell that was merely thawed could not be hit again.
int CGrid::OnDestroyCell(CCCell cell) {
    if (IsCellOutOfBounds(cell)) {
        return 0;
    }
    CCCellData& data = _at(cell);
    if (data.code == CellCode::kHole || data.destroyed || !cellIsDestroyable(cell) || data.affected) {
        return 0;
    }
    data.affected = true;
    const int result = DestroyCell(cell);
    if (result == 0 || data.code == CellCode::kEmpty) {
        return result;
    }
    _hitNeighbours(cell);
    _setOffPower(cell, data.type);
    return 1;
}

// Blocked and radioactive neighbours lose a layer, then empty potions are hit. An empty potion
// under a blocker is already affected after the first loop, so the second leaves it alone. Neither
// loop spreads further, because OnDestroyCell stops at a lost layer or an empty potion.
void CGrid::_hitNeighbours(CCCell cell) {
    const CCCell neighbours[4] = {
        {cell.x - 1, cell.y}, {cell.x, cell.y + 1}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}};
    for (const CCCell& next : neighbours) {
        if (!IsCellOutOfBounds(next) && (cellGetBlocked(next) != 0 || cellIsRadioactive(next))) {
            OnDestroyCell(next);
        }
    }
    for (const CCCell& next : neighbours) {
        if (!IsCellOutOfBounds(next) && cellToCode(next) == CellCode::kEmpty) {
            OnDestroyCell(next);
        }
    }
}

void CGrid::_setOffPower(CCCell cell, int type) {
    switch (type) {
        case 4:
            // The draw is over kColours, not colors, so it can name a colour this level does not
            // use.
            _hitAllOfCode(CellCode::kColours[random->below(6)]);
            break;
        case 2: {
            const CCCell ring[8] = {{cell.x - 1, cell.y - 1}, {cell.x - 1, cell.y},
                                    {cell.x - 1, cell.y + 1}, {cell.x, cell.y + 1},
                                    {cell.x + 1, cell.y + 1}, {cell.x + 1, cell.y},
                                    {cell.x + 1, cell.y - 1}, {cell.x, cell.y - 1}};
            for (const CCCell& next : ring) {
                // OnDestroyCell turns away cells off the field. A power hit here goes off at once,
                // before the rest of the ring.
                OnDestroyCell(next);
            }
            break;
        }
        case 3:
            for (int x = 1; x <= 9; ++x) {
                OnDestroyCell({x, cell.y});
            }
            for (int y = 1; y <= 9; ++y) {
                OnDestroyCell({cell.x, y});
            }
            break;
        default:
            break;
    }
}

// The flags are found through the masks, so an affected flag set without a later _changed would
// never be cleared.
void CGrid::resetAffected() {
    for (BoardMask left = masks.affected(); left.any(); left.clearLowest()) {
        const int bit = left.lowest();
        _at({BoardMask::columnOf(bit), BoardMask::rowOf(bit)}).affected = false;
    }
    masks.clearAffected();
}

bool CGrid::delayedDestroy() {
    bool destroyedAny = false;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (cellToCode({x, y}) == delayedColor) {
                // The call stands to the left of the || so that it runs for each matching cell;
                // the other way round, the first success would end the hits.
                destroyedAny = OnDestroyCell({x, y}) == 1 || destroyedAny;
            }
        }
    }
    resetAffected();
    delayedColor = '-';
    return destroyedAny;
}

// Draws by position, so a letter listed twice in colors comes twice as often, and lines are not
// avoided. With four colours and an emptyProbability of 50, half the draws have a fifth place for
// the empty potion, which gives it 10 percent overall.
char CGrid::_drawNewCode() {
    const bool withEmpty = emptyProbability != 0 && random->below(100) < emptyProbability;
    const int size = static_cast<int>(colors.size()) + (withEmpty ? 1 : 0);
    const int position = random->below(size);
    return position < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(position)]
                                                      : CellCode::kEmpty;
}

// With only rows 2 and 3 destroyed in a column of free potions, row 4 drops to 2, 5 to 3 and so on
// up to 9 to 7, and rows 8 and 9 get new potions. Holes not marked destroyed are passed over and
// stay holes.
bool CGrid::makeTilesFall() {
    bool changed = false;
    for (int x = 1; x <= 9; ++x) {
        // Row by row upwards; a potion that falls leaves its cell destroyed, higher up, and that
        // cell's turn comes later in the same column.
        unsigned destroyedRows = masks.destroyed().columnRows(x);
        if (destroyedRows == 0) {
            continue;
        }
        const int lowest = std::countr_zero(destroyedRows);
        for (int y = lowest; y <= 9; y = nextRow(destroyedRows, y + 1)) {
            int j = y + 1;
            while (j <= 9 && (_at({x, j}).destroyed || _at({x, j}).code == CellCode::kHole)) {
                ++j;
            }
            const CCCell target{x, y};
            if (j <= 9) {
                const CCCell source{x, j};
                // A fixed potion holds up what lies above it: the target stays destroyed, and the
                // loop goes on with the next destroyed row.
                if (_isFixed(_at(source))) {
                    continue;
                }
                _at(target) = _at(source);
                _at(source).code = CellCode::kHole;
                _at(source).destroyed = true;
                // The set was read before the loop, so without this the row just emptied would not
                // get its turn.
                destroyedRows |= 1u << j;
                scene->OnMoveTile(source, target);
            } else {
                CCCellData fresh;
                fresh.code = _drawNewCode();
                fresh.type = 1;
                // The pending poison takes the place of the first new potion, whose drawn colour
                // is dropped.
                if (poisonPending) {
                    fresh.code = CellCode::kPoison;
                    ++poisonsAdded;
                    poisonPending = false;
                }
                _at(target) = fresh;
                scene->OnNewTile(target);
            }
            changed = true;
        }
        // The masks of the column are brought up to date once its fall is done.
        for (int y = lowest; y <= 9; ++y) {
            _changed({x, y});
        }
    }
    return changed;
}

// Contaminates at most one cell per call. Sources and neighbours that do not fit are struck out
// after each draw, so a fitting cell is found if there is one, and the loops end if there is none.
void CGrid::onFallComplete() {
    if (!spreadRadioactive) {
        spreadRadioactive = true;
        return;
    }
    std::vector<CCCell> sources;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (_at({x, y}).radioactive) {
                sources.push_back({x, y});
            }
        }
    }
    while (!sources.empty()) {
        const auto sourceIndex = static_cast<size_t>(random->below(static_cast<int>(sources.size())));
        const CCCell source = sources[sourceIndex];
        std::vector<CCCell> candidates = {{source.x + 1, source.y},
                                          {source.x - 1, source.y},
                                          {source.x, source.y + 1},
                                          {source.x, source.y - 1}};
        while (!candidates.empty()) {
            const auto index = static_cast<size_t>(random->below(static_cast<int>(candidates.size())));
            const CCCell cell = candidates[index];
            // _isFixed also rules out cells that are radioactive already; poison and empty potions
            // can be contaminated.
            if (!IsCellOutOfBounds(cell) && cellToCode(cell) != CellCode::kHole && !_isFixed(_at(cell))) {
                Log::print("found one to make radioactive...");
                _at(cell).radioactive = true;
                _changed(cell);
                scene->OnMakeRadioActive(cell);
                return;
            }
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        }
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(sourceIndex));
    }
    spreadRadioactive = true;
}
