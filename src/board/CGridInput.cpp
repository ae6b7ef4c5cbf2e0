// Swap input, hints, shuffling and the undo history.

#include <algorithm>
#include <vector>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "board/GameVocabulary.h"
#include "platform/Log.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

// Turns touches into a pair of neighbouring cells, finds moves that would make a line, shuffles
// the potions and keeps snapshots for undo. touchesBegan and touchesMoved leave the pair in
// beginCell and endCell, which the match code reads later. The hint search has two forms that must
// agree: _hintInDirection applies kHintRules to one cell, and _hintsInDirection applies them to
// the whole board through the bit masks. shuffleTiles relies on that search to tell whether the
// mixed board still offers a move.
enum Direction { kUp, kDown, kLeft, kRight };

/// For each direction: the neighbour's offset, then the four pairs that would line up with the
/// moved potion, as offsets from the potion's current cell.
struct HintRule {
    CCCell step;
    CCCell pairs[4][2];
};

// Rows are indexed by Direction, so both must keep the same order. For a potion at (4,4) moving up
// to (4,5), the first pair is (4,6) and (4,7), which completes an upright line, and the last is
// (3,5) and (5,5), with the potion landing between them.
constexpr HintRule kHintRules[4] = {
    {{0, 1}, {{{0, 2}, {0, 3}}, {{1, 1}, {2, 1}}, {{-1, 1}, {-2, 1}}, {{-1, 1}, {1, 1}}}},
    {{0, -1}, {{{0, -2}, {0, -3}}, {{1, -1}, {2, -1}}, {{-1, -1}, {-2, -1}}, {{-1, -1}, {1, -1}}}},
    {{-1, 0}, {{{-2, 0}, {-3, 0}}, {{-1, 1}, {-1, 2}}, {{-1, -1}, {-1, -2}}, {{-1, -1}, {-1, 1}}}},
    {{1, 0}, {{{2, 0}, {3, 0}}, {{1, 1}, {1, 2}}, {{1, -1}, {1, -2}}, {{1, -1}, {1, 1}}}},
};

CCCell offset(CCCell cell, CCCell by) {
    return {cell.x + by.x, cell.y + by.y};
}

}  // namespace

// Returns the tag of the touched cell, or -1 when it is off the field or holds a fixed potion. A
// refused touch leaves beginCell and touchDone as they were.
int CGrid::touchesBegan(Vec2 point) {
    const CCCell cell = pointToCell(point);
    if (IsCellOutOfBounds(cell) || _isFixed(_at(cell))) {
        return -1;
    }
    touchDone = false;
    beginCell = cell;
    return cellToTag(cell);
}

// Reduces a drag to a single step along a row or column: from (4,4), a finger at (4,7) gives
// (4,5). While the finger is still on the first cell, or off it in both x and y, the result is -1
// and the gesture stays open. Once a step is taken, touchDone blocks further moves until the next
// accepted touchesBegan.
int CGrid::touchesMoved(Vec2 point) {
    if (touchDone) {
        return -1;
    }
    CCCell e = pointToCell(point);
    const CCCell b = beginCell;
    if (e.x == b.x && e.y > b.y) {
        e = {b.x, b.y + 1};
        touchDone = true;
    } else if (e.x == b.x && e.y < b.y) {
        e = {b.x, b.y - 1};
        touchDone = true;
    } else if (e.y == b.y && e.x > b.x) {
        e = {b.x + 1, b.y};
        touchDone = true;
    } else if (e.y == b.y && e.x < b.x) {
        e = {b.x - 1, b.y};
        touchDone = true;
    }
    endCell = e;
    return touchDone ? cellToTag(e) : -1;
}

// Only code and type change places. Frozen, blocked, radioactive and destroyed belong to the cell
// and stay where they are.
void CGrid::cellSwap(CCCell a, CCCell b) {
    CCCellData& first = _at(a);
    CCCellData& second = _at(b);
    std::swap(first.code, second.code);
    std::swap(first.type, second.type);
    _changed(a);
    _changed(b);
}

// Tests the neighbour but not whether the cell itself can be swapped, so callers must settle that
// first. The tags are written only when the result is true.
bool CGrid::_hintInDirection(CCCell cell, int direction, int tags[3]) const {
    const HintRule& rule = kHintRules[direction];
    const CCCell neighbour = offset(cell, rule.step);
    if (!cellIsSwappable(neighbour)) {
        return false;
    }
    // A super potion needs no line: swapping it with any swappable neighbour counts, except a
    // poison or an empty potion. Only two cells are involved, hence the -1 in the third tag.
    if (cellToType(cell) == PotionType::kSuper && cellToCode(neighbour) != CellCode::kPoison &&
        cellToCode(neighbour) != CellCode::kEmpty) {
        tags[0] = cellToTag(cell);
        tags[1] = cellToTag(neighbour);
        tags[2] = -1;
        return true;
    }
    // cellIsMatch(cell, other) for every pair cell, with the moving potion's part done once:
    // poisons and empty potions line up with nothing.
    const char code = cellToCode(cell);
    if (code == CellCode::kPoison || code == CellCode::kEmpty) {
        return false;
    }
    const auto lineUp = [&](CCCell other) {
        return !IsCellOutOfBounds(other) && DoesCellColorMatch(other, code);
    };
    for (const auto& pair : rule.pairs) {
        const CCCell first = offset(cell, pair[0]);
        const CCCell second = offset(cell, pair[1]);
        if (lineUp(first) && lineUp(second)) {
            tags[0] = cellToTag(cell);
            tags[1] = cellToTag(first);
            tags[2] = cellToTag(second);
            return true;
        }
    }
    return false;
}

// Stops at the first direction that works and leaves its cells in hintTags, with the potion to
// move first.
bool CGrid::checkForHint(CCCell cell) {
    if (!cellIsSwappable(cell)) {
        return false;
    }
    for (int direction : {kUp, kDown, kLeft, kRight}) {
        if (_hintInDirection(cell, direction, hintTags)) {
            return true;
        }
    }
    return false;
}

// Judges only the potion in `cell`; whether the neighbour would line up by moving the other way
// takes a second call with the cells exchanged. Cells that are not side by side give false. The
// local tags keep the current hint in hintTags untouched.
bool CGrid::moveMakesLine(CCCell cell, CCCell neighbour) const {
    if (!cellIsSwappable(cell)) {
        return false;
    }
    for (int direction : {kUp, kDown, kLeft, kRight}) {
        if (offset(cell, kHintRules[direction].step) == neighbour) {
            int tags[3];
            return _hintInDirection(cell, direction, tags);
        }
    }
    return false;
}

// Gathers each cell that has a move in some direction, picks one at random and lets the one-cell
// version fill hintTags. With no move on the board the tags stay at -1.
bool CGrid::checkForHint() {
    std::fill(std::begin(hintTags), std::end(hintTags), -1);
    BoardMask found;
    for (int direction : {kUp, kDown, kLeft, kRight}) {
        found |= _hintsInDirection(direction);
    }
    const int count = found.count();
    if (count == 0) {
        return false;
    }
    const int bit = found.nth(random->below(count));
    checkForHint(CCCell{BoardMask::columnOf(bit), BoardMask::rowOf(bit)});
    return true;
}

BoardMask CGrid::_hintsInDirection(int direction) const {
    // As a bit distance, the step lets ahead() mark the cells whose neighbour in this direction is
    // swappable.
    const int step = BoardMask::bitOf(kHintRules[direction].step.x, kHintRules[direction].step.y);
    const BoardMask neighbourSwappable = masks.swappable().ahead(step);
    BoardMask found;
    // A plain colour potion lines up when both cells of a pair are free potions of its colour.
    for (int slot = 0; slot < 6; ++slot) {
        const BoardMask& colour = masks.freeColour(slot);
        const BoardMask movers = masks.plainColour() & colour & neighbourSwappable;
        if (!movers.any()) {
            continue;
        }
        BoardMask lines;
        for (const auto& pair : kHintRules[direction].pairs) {
            lines |= colour.ahead(BoardMask::bitOf(pair[0].x, pair[0].y)) &
                     colour.ahead(BoardMask::bitOf(pair[1].x, pair[1].y));
        }
        found |= movers & lines;
    }
    // Super potions and codes that are no colour follow the rule cell by cell.
    int tags[3];
    for (BoardMask left = masks.swappable() & ~masks.plainColour() & neighbourSwappable; left.any();
         left.clearLowest()) {
        const int bit = left.lowest();
        if (_hintInDirection({BoardMask::columnOf(bit), BoardMask::rowOf(bit)}, direction, tags)) {
            found.set(bit);
        }
    }
    return found;
}

// Lists a pair of neighbours at most once, with the potion that makes the line first. The masks
// for down and left are shifted onto the lower or left cell of the pair: a potion at (3,5) that
// can move down marks (3,4), and the entry becomes (3,5), (3,4). If both potions would line up,
// the move up or right is the one listed.
std::vector<std::pair<CCCell, CCCell>> CGrid::lineMoves() const {
    const BoardMask up = _hintsInDirection(kUp);
    const BoardMask down = _hintsInDirection(kDown);
    const BoardMask left = _hintsInDirection(kLeft);
    const BoardMask right = _hintsInDirection(kRight);
    std::vector<std::pair<CCCell, CCCell>> moves;
    for (BoardMask lower = up | down.ahead(1) | right | left.ahead(BoardMask::kColumnStep); lower.any();
         lower.clearLowest()) {
        const int bit = lower.lowest();
        const CCCell cell{BoardMask::columnOf(bit), BoardMask::rowOf(bit)};
        const CCCell above{cell.x, cell.y + 1};
        const CCCell beside{cell.x + 1, cell.y};
        if (up.test(bit)) {
            moves.push_back({cell, above});
        } else if (down.test(bit + 1)) {
            moves.push_back({above, cell});
        }
        if (right.test(bit)) {
            moves.push_back({cell, beside});
        } else if (left.test(bit + BoardMask::kColumnStep)) {
            moves.push_back({beside, cell});
        }
    }
    return moves;
}

int CGrid::getHintTag(int index) const {
    return (index >= 0 && index <= 2) ? hintTags[index] : -1;
}

// Returns false only when the mixed board has no line, no move and no colour fit for delayedColor.
// A board with nothing to shuffle counts as success.
bool CGrid::shuffleTiles() {
    spreadRadioactive = false;
    std::vector<CCCell> listed;
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            if (cellIsSwappable({x, y}) && cellToCode({x, y}) != CellCode::kPoison) {
                listed.push_back({x, y});
            }
        }
    }
    if (listed.empty()) {
        return true;
    }
    const int size = static_cast<int>(listed.size());
    // The scene does the exchange, and the checks below read the board straight away, so the
    // records must be swapped by the time OnSwapTile returns. A cell may be drawn as its own
    // partner.
    for (int j = 0; j < size; ++j) {
        scene->OnSwapTile(listed[static_cast<size_t>(j)], listed[static_cast<size_t>(random->below(size))]);
    }
    if (testForCombinations() || checkForHint()) {
        return true;
    }
    // Every potion of a colour counts, destroyed ones held under a fixed potion too. A colour all
    // of whose potions are destroyed is passed over, though: the delayed destroy would find none
    // of them to set off, and the board would come back here for ever.
    static constexpr const char* kColors = CellCode::kColours;
    int counts[6] = {};
    bool standing[6] = {};
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCellData& data = _at({x, y});
            for (int i = 0; i < 6; ++i) {
                if (data.code == kColors[i]) {
                    ++counts[i];
                    standing[i] = standing[i] || !data.destroyed;
                }
            }
        }
    }
    int plenty[6];
    int plentyCount = 0;
    for (int i = 0; i < 6; ++i) {
        if (counts[i] > 2 && standing[i]) {
            plenty[plentyCount++] = i;
        }
    }
    Log::print("colors = %d", plentyCount);
    for (int i = 0; i < plentyCount; ++i) {
        Log::print("%c", kColors[plenty[i]]);
    }
    if (plentyCount == 0) {
        return false;
    }
    const int chosen = plenty[random->below(plentyCount)];
    Log::print("random color: %c", kColors[chosen]);
    Log::print("color: %c has %d", kColors[chosen], counts[chosen]);
    delayedColor = kColors[chosen];
    return true;
}

// Expects to be called with the board in the state an undo should return to.
void CGrid::saveBoardState() {
    CCBoardState state;
    state.score = GameData.levelScore;
    std::copy(std::begin(GameData.levelCollected), std::end(GameData.levelCollected),
              std::begin(state.collected));
    state.secondsLeft = GameData.secondsLeft;
    state.timeLimit = GameData.timeLimit;
    state.elapsed = GameData.elapsedTime;
    state.movesLeft = GameData.movesLeft;
    state.poisonsAdded = poisonsAdded;
    state.poisonPending = poisonPending;
    state.cells = cells;
    history.push_back(state);
    spreadRadioactive = true;
}

// Treats the newest snapshot as the present and goes back to the one before it, so fewer than two
// snapshots restore nothing. The restored snapshot is removed as well: from A, B the board becomes
// A and the history is empty, and A has to be saved again before a later undo can return to it.
void CGrid::restoreBoardState() {
    spreadRadioactive = false;
    if (history.size() <= 1) {
        return;
    }
    history.pop_back();
    const CCBoardState& state = history.back();
    GameData.levelScore = state.score;
    std::copy(std::begin(state.collected), std::end(state.collected), std::begin(GameData.levelCollected));
    GameData.secondsLeft = state.secondsLeft;
    GameData.timeLimit = state.timeLimit;
    GameData.elapsedTime = state.elapsed;
    GameData.movesLeft = state.movesLeft;
    poisonsAdded = state.poisonsAdded;
    poisonPending = state.poisonPending;
    cells = state.cells;
    // The records were replaced as a whole, so the masks have to be built anew to match them.
    masks.rebuild(cells);
    // Has to come last, because `state` refers to this very element.
    history.pop_back();
}
