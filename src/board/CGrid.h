#pragma once

#include "board/GameVocabulary.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "board/CCBoardState.h"
#include "board/CCCell.h"
#include "board/CCCellDataArray.h"
#include "board/CellMasks.h"
#include "platform/Geometry.h"

class BoardSounds;
class CGridListener;
class RandomSource;

/// The board engine of one level: a 9 x 9 playing field in an 11 x 11 array, the match,
/// destruction, refill, hint, shuffle and undo rules, and the conversions between cells,
/// points and sprite tags. It holds no sprites; every change is reported to its listener.
///
///     CGrid grid;
///     grid.SetScene(&scene);
///     grid.cellSwap(a, b);
///     if (grid.checkForCombinations(true)) { ... }
class CGrid {
public:
    CGrid();

    // Set-up and geometry.
    void SetScene(CGridListener* listener);
    /// Sound effects go here while GameData's sound is on; none when null.
    void SetSounds(BoardSounds* boardSounds) { sounds = boardSounds; }
    /// The random source draws come from (GameData.randomSource unless replaced; not owned).
    void setRandomSource(RandomSource* source) { random = source; }
    RandomSource& getRandomSource() const { return *random; }
    void SetLocation(Vec2 origin, Size size);
    void MoveLocation(Vec2 origin) { boardLocation = origin; }
    Vec2 GetLocation() const { return boardLocation; }
    int getCellSize() const;
    Vec2 cellToLocation(CCCell cell) const;
    CCCell pointToCell(Vec2 point) const;
    int cellToTag(CCCell cell) const;
    bool IsCellOutOfBounds(CCCell cell) const { return cell.x < 1 || cell.x > 9 || cell.y < 1 || cell.y > 9; }
    int getCellProperty(CCCell cell) const;

    /// Copies the board and its play state from another grid, leaving out the undo history,
    /// the listener, the sounds and the random source (bots try moves on such copies).
    void copyBoardFrom(const CGrid& other);

    // Field access.
    char cellToCode(CCCell cell) const { return cells.Get(cell.x, cell.y).code; }
    int cellToType(CCCell cell) const { return cells.Get(cell.x, cell.y).type; }
    bool cellIsFrozen(CCCell cell) const { return cells.Get(cell.x, cell.y).frozen; }
    bool cellIsDestroyed(CCCell cell) const { return cells.Get(cell.x, cell.y).destroyed; }
    int cellGetBlocked(CCCell cell) const { return cells.Get(cell.x, cell.y).blocked; }
    bool cellIsRadioactive(CCCell cell) const { return cells.Get(cell.x, cell.y).radioactive; }
    void cellSetType(CCCell cell, int type);
    void cellSetFrozen(CCCell cell);
    /// A blocker holds at most 32,767 hits.
    void cellSetBlocked(CCCell cell, int level);
    void cellSetRadioactive(CCCell cell);
    /// Writes a code; with `random` a colour letter is replaced by a colour that completes no line.
    void cellSetCode(CCCell cell, char code, bool random);
    /// An empty string keeps the colours in force (a board always has a colour to draw).
    void setColors(const std::string& letters);
    const std::string& getColors() const { return colors; }
    void setCollectibleColors(const std::string& codes) { collectibleColors = codes; }
    void setEmptyProbability(int percent) { emptyProbability = percent; }
    int getEmptyProbability() const { return emptyProbability; }
    bool cellIsCollectible(CCCell cell) const;
    const CCCellDataArray& getCells() const { return cells; }
    int getPoisonsAdded() const { return poisonsAdded; }
    bool isPoisonPending() const { return poisonPending; }
    char getDelayedColor() const { return delayedColor; }

    // Predicates.
    bool cellIsSwappable(CCCell cell) const {
        if (IsCellOutOfBounds(cell)) {
            return false;
        }
        const CCCellData& data = _at(cell);
        return data.code != CellCode::kHole && !data.destroyed && !_isFixed(data);
    }
    bool cellIsDestroyable(CCCell cell) const {
        if (IsCellOutOfBounds(cell)) {
            return false;
        }
        const CCCellData& data = _at(cell);
        return data.code != CellCode::kPoison || data.frozen || data.radioactive;
    }
    bool DoesCellColorMatch(CCCell cell, char code) const {
        const CCCellData& data = _at(cell);
        return data.code == code && _isFree(data);
    }
    bool cellIsMatch(CCCell a, CCCell b) const {
        if (IsCellOutOfBounds(a) || IsCellOutOfBounds(b)) {
            return false;
        }
        const CCCellData& first = _at(a);
        const CCCellData& second = _at(b);
        return first.code != CellCode::kPoison && first.code != CellCode::kEmpty &&
               first.code == second.code && _isFree(second);
    }
    bool cellsAreMatch(CCCell a, CCCell b) const {
        if (IsCellOutOfBounds(a) || IsCellOutOfBounds(b)) {
            return false;
        }
        const CCCellData& first = _at(a);
        const CCCellData& second = _at(b);
        return _isFree(first) && _isFree(second) && first.code == second.code;
    }

    /// Goal index of a code: "X" 0, "RYBGOV" 1 to 6, "!" 9, anything else 99.
    static int colorToIndex(char code);
    /// GoalIndex::kCodes[index] for 0 to 6, " " otherwise.
    static char indexToColor(int index);

    // Matches and combinations.
    bool checkForCombinations(bool firstWaveAfterSwap);
    bool testForCombinations();
    bool checkForCombinations(CCCell anchor, bool testOnly);
    bool checkForTLCombination(CCCell anchor, CCCell c1, CCCell c2, CCCell c3, CCCell c4, bool testOnly);
    void handleCombination(int type, CCCell c1, CCCell c2 = {}, CCCell c3 = {}, CCCell c4 = {},
                           CCCell c5 = {}, CCCell c6 = {}, CCCell c7 = {}, CCCell c8 = {}, CCCell c9 = {});
    void handleSuperCombination(char code, int type);
    bool destroyAllPowerups();

    // Destruction, falling and refill.
    int DestroyCell(CCCell cell);
    int OnDestroyCell(CCCell cell);
    void resetAffected();
    bool needsDelayedDestroy() const { return delayedColor != '-'; }
    bool delayedDestroy();
    bool makeTilesFall();
    void onFallComplete();

    // Swap input.
    int touchesBegan(Vec2 point);
    int touchesMoved(Vec2 point);
    void touchesCancelled() { touchDone = true; }
    CCCell getBeginCell() const { return beginCell; }
    CCCell getEndCell() const { return endCell; }
    void cellSwap(CCCell a, CCCell b);

    // Hints.
    bool checkForHint(CCCell cell);
    bool checkForHint();
    int getHintTag(int index) const;
    /// Whether moving `cell` into the place of its neighbour `neighbour` lines it up (the hint
    /// rule of one direction); both must be swappable and adjacent.
    bool moveMakesLine(CCCell cell, CCCell neighbour) const;
    /// Every swap of two neighbours that makes a line by the hint rule, in column order of the
    /// lower or left cell, the upward swap before the one to the right; the first cell of each
    /// pair is the potion that moves into the line (the upper or right one when only it does).
    std::vector<std::pair<CCCell, CCCell>> lineMoves() const;

    // Shuffle and undo.
    bool shuffleTiles();
    void saveBoardState();
    void restoreBoardState();
    int getHistoryCount() const { return static_cast<int>(history.size()); }

private:
    /// Records a change of a cell's record in the masks; cells off the playing field have none.
    void _changed(CCCell cell) {
        if (!IsCellOutOfBounds(cell)) {
            masks.update(cell.x, cell.y, _at(cell));
        }
    }
    bool _scanAnchors();
    bool _tryAnchor(CCCell cell);
    BoardMask _anchorCandidates() const;
    BoardMask _hintsInDirection(int direction) const;
    void _applyPoisonRule();
    bool _specialSwap();
    void _hitCross(CCCell centre, int halfWidth);
    int _runLength(CCCell anchor, int dx, int dy) const;
    void _handleRun(int type, CCCell anchor, int length, int dx, int dy);
    void _makeKeeper(CCCell keeper, int type);
    void _hitNeighbours(CCCell cell);
    void _setOffPower(CCCell cell, int type);
    void _hitAllOfCode(char code);
    char _drawNewCode();
    char _chooseCode(CCCell cell, char code, bool randomFill);
    bool _hintInDirection(CCCell cell, int direction, int tags[3]) const;
    static bool _isFixed(const CCCellData& data) {
        return data.frozen || data.blocked != 0 || data.radioactive;
    }
    /// Free to line up: not destroyed, blocked or radioactive.
    static bool _isFree(const CCCellData& data) {
        return !data.destroyed && data.blocked == 0 && !data.radioactive;
    }
    void _playSound(const char* path) const;
    CCCellData& _at(CCCell cell) { return cells.Get(cell.x, cell.y); }
    const CCCellData& _at(CCCell cell) const { return cells.Get(cell.x, cell.y); }

    std::string colors = CellCode::kColours;
    std::deque<CCBoardState> history;
    CGridListener* scene = nullptr;
    CCCellDataArray cells;
    CellMasks masks;
    Vec2 boardLocation;
    Size boardSize;
    bool touchDone = false;
    CCCell beginCell;
    CCCell endCell;
    int hintTags[3] = {-1, -1, -1};
    char delayedColor = '-';
    int poisonsAdded = 0;
    bool poisonPending = false;
    bool spreadRadioactive = true;
    std::string collectibleColors;
    int emptyProbability = 0;

    BoardSounds* sounds = nullptr;
    RandomSource* random = nullptr;
};
