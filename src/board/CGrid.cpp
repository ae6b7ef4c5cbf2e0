/*
 * Converts between cells, points and sprite tags, changes single fields of cell records and picks
 * colours for random fills. The masks are derived from the records in cells, so a setter writes
 * the record first and then calls _changed, which carries that one cell over. Random fills go from
 * cellSetCode to _chooseCode, which looks at the potions already around the cell, so the result
 * depends on the order of filling.
 */
#include "board/CGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/BoardSounds.h"
#include "board/CGridListener.h"
#include "board/GameVocabulary.h"
#include "platform/Log.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

/// Stands in for the scene until one is set, so the board never has to ask.
class SilentListener : public CGridListener {
public:
    void OnNewTile(CCCell) override {}
    void OnMoveTile(CCCell, CCCell) override {}
    void OnThawTile(CCCell) override {}
    void OnUnblockTile(CCCell) override {}
    void OnDestroyTile(CCCell) override {}
    void OnCollectTile(CCCell) override {}
    void OnChangeTile(CCCell) override {}
    void OnSwapTile(CCCell, CCCell) override {}
    void OnMakeRadioActive(CCCell) override {}
};

SilentListener silentListener;

bool isColorLetter(char code) {
    switch (code) {
        case CellCode::kRed:
        case CellCode::kYellow:
        case CellCode::kBlue:
        case CellCode::kGreen:
        case CellCode::kOrange:
        case CellCode::kViolet:
            return true;
        default:
            return false;
    }
}

}  // namespace

CGrid::CGrid() : scene(&silentListener), random(&GameData.randomSource) {
    masks.rebuild(cells);
}

void CGrid::SetScene(CGridListener* listener) {
    scene = listener ? listener : &silentListener;
}

void CGrid::SetLocation(Vec2 origin, Size size) {
    boardLocation = origin;
    boardSize = size;
}

int CGrid::getCellSize() const {
    return static_cast<int>(boardSize.height / 9.0);
}

// Answers the cell's centre relative to the board's corner; boardLocation is not added, whereas
// pointToCell subtracts it. With a board height of 500 the cell size is 55 and half is 27, so cell
// (2, 1) lies at (82, 27).
Vec2 CGrid::cellToLocation(CCCell cell) const {
    const int size = getCellSize();
    const int half = size / 2;
    return {static_cast<float>((cell.x - 1) * size + half), static_cast<float>((cell.y - 1) * size + half)};
}

CCCell CGrid::pointToCell(Vec2 point) const {
    const int size = getCellSize();
    const int dx = static_cast<int>(point.x - boardLocation.x);
    const int dy = static_cast<int>(point.y - boardLocation.y);
    // A board without a size has no cells to hit (and nothing to divide by).
    if (dx < 0 || dy < 0 || size <= 0) {
        return {-1, -1};
    }
    // There is no upper limit here: a point right of or above the board can give a column or row
    // of 10 or more, which IsCellOutOfBounds detects.
    return {dx / size + 1, dy / size + 1};
}

int CGrid::cellToTag(CCCell cell) const {
    return IsCellOutOfBounds(cell) ? -1 : (cell.x - 1) * 9 + cell.y;
}

// Bit 0 stands for the cell and bits 1 to 8 for its neighbours, clockwise from the one above; a
// bit is set for a cell on the field that is no hole. On a full board the corner (1, 1) gives 1 +
// 2 + 4 + 8 = 15.
int CGrid::getCellProperty(CCCell cell) const {
    static constexpr std::array<CCCell, 8> kNeighbours = {CCCell{0, 1},  CCCell{1, 1},  CCCell{1, 0},
                                                          CCCell{1, -1}, CCCell{0, -1}, CCCell{-1, -1},
                                                          CCCell{-1, 0}, CCCell{-1, 1}};
    int mask = (!IsCellOutOfBounds(cell) && cellToCode(cell) != CellCode::kHole) ? 1 : 0;
    for (size_t i = 0; i < kNeighbours.size(); ++i) {
        const CCCell next{cell.x + kNeighbours[i].x, cell.y + kNeighbours[i].y};
        if (!IsCellOutOfBounds(next) && cellToCode(next) != CellCode::kHole) {
            mask |= 1 << (i + 1);
        }
    }
    return mask;
}

void CGrid::copyBoardFrom(const CGrid& other) {
    colors = other.colors;
    cells = other.cells;
    masks = other.masks;
    boardLocation = other.boardLocation;
    boardSize = other.boardSize;
    touchDone = other.touchDone;
    beginCell = other.beginCell;
    endCell = other.endCell;
    std::copy(std::begin(other.hintTags), std::end(other.hintTags), std::begin(hintTags));
    delayedColor = other.delayedColor;
    poisonsAdded = other.poisonsAdded;
    poisonPending = other.poisonPending;
    spreadRadioactive = other.spreadRadioactive;
    collectibleColors = other.collectibleColors;
    emptyProbability = other.emptyProbability;
}

void CGrid::cellSetType(CCCell cell, int type) {
    cells.Get(cell.x, cell.y).type = static_cast<int8_t>(type);
    _changed(cell);
}

void CGrid::cellSetFrozen(CCCell cell) {
    cells.Get(cell.x, cell.y).frozen = true;
    _changed(cell);
}

void CGrid::cellSetBlocked(CCCell cell, int level) {
    // Without the clamp a level of 40,000 would wrap to -25,536 in the 16-bit field; it is stored
    // as 32,767.
    cells.Get(cell.x, cell.y).blocked = static_cast<int16_t>(std::clamp(level, -32768, 32767));
    _changed(cell);
}

void CGrid::cellSetRadioactive(CCCell cell) {
    cells.Get(cell.x, cell.y).radioactive = true;
    _changed(cell);
}

void CGrid::setColors(const std::string& letters) {
    if (!letters.empty()) {
        colors = letters;
    }
}

bool CGrid::cellIsCollectible(CCCell cell) const {
    return collectibleColors.find(cellToCode(cell)) != std::string::npos;
}

// DestroyCell uses the answer as an index into levelCollected, so codes without a goal of their
// own are counted together in slot 99.
int CGrid::colorToIndex(char code) {
    switch (code) {
        case CellCode::kPoison:
            return 0;
        case CellCode::kRed:
            return 1;
        case CellCode::kYellow:
            return 2;
        case CellCode::kBlue:
            return 3;
        case CellCode::kGreen:
            return 4;
        case CellCode::kOrange:
            return 5;
        case CellCode::kViolet:
            return 6;
        case CellCode::kSuper:
            return 9;
        default:
            return 99;
    }
}

char CGrid::indexToColor(int index) {
    return (index >= 0 && index <= 6) ? GoalIndex::kCodes[index] : CellCode::kHole;
}

void CGrid::cellSetCode(CCCell cell, char code, bool randomFill) {
    CCCellData& data = _at(cell);
    data.code = _chooseCode(cell, code, randomFill);
    _changed(cell);
}

char CGrid::_chooseCode(CCCell cell, char code, bool randomFill) {
    if (code == CellCode::kPoison) {
        ++poisonsAdded;
        return code;
    }
    if (!randomFill || !isColorLetter(code)) {
        return code;
    }
    // Candidates by byte value, so the order is the same whatever the signedness of char.
    std::array<bool, 256> candidate{};
    // This is a set, so a letter listed twice in colors is no likelier here, unlike in
    // _drawNewCode.
    for (char letter : colors) {
        candidate[static_cast<unsigned char>(letter)] = true;
    }
    if (emptyProbability != 0 && random->below(100) < emptyProbability) {
        candidate[static_cast<unsigned char>(CellCode::kEmpty)] = true;
    }
    const int x = cell.x;
    const int y = cell.y;
    // The cell can complete a line with two potions on one side or one on each side, across or
    // upright. With R at (1, 4) and (2, 4), R is struck out for cell (3, 4). Pairs that reach off
    // the field never match.
    const CCCell pairs[6][2] = {{{x - 2, y}, {x - 1, y}}, {{x + 2, y}, {x + 1, y}}, {{x + 1, y}, {x - 1, y}},
                                {{x, y - 2}, {x, y - 1}}, {{x, y + 2}, {x, y + 1}}, {{x, y + 1}, {x, y - 1}}};
    for (const auto& pair : pairs) {
        if (cellsAreMatch(pair[0], pair[1])) {
            candidate[static_cast<unsigned char>(cellToCode(pair[0]))] = false;
        }
    }
    int count = 0;
    for (bool present : candidate) {
        count += present ? 1 : 0;
    }
    // Two colours R and Y are both ruled out between a pair of R and a pair of Y, for example; the
    // caller's letter is then used even if it completes a line.
    if (count == 0) {
        Log::print("Unable to find a suitable color!!!!!!");
        return code;
    }
    int n = random->below(count);
    for (size_t value = 0; value < candidate.size(); ++value) {
        // n counts down over the candidates present: with B, G and Y left and n = 1, B lowers n to
        // 0 and G is returned.
        if (candidate[value] && n-- == 0) {
            return static_cast<char>(value);
        }
    }
    return code;
}

void CGrid::_playSound(const char* path) const {
    if (sounds != nullptr && GameData.get_SoundOn()) {
        sounds->play(path, GameData.soundFxVolume);
    }
}
