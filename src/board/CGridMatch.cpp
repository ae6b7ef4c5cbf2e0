// Match detection: lines, L and T shapes, special swaps, poisons brought down, power potions.

#include <array>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "board/LevelScore.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

namespace {

constexpr int kPointsBomb = 50;
constexpr int kPointsZap = 100;
constexpr int kPointsSuper = 200;
constexpr int kPointsBombBomb = 100;
constexpr int kPointsZapBomb = 150;
constexpr int kPointsZapZap = 200;
constexpr int kPointsSuperSuper = 400;

constexpr int kSuperUsedGoal = 9;
constexpr int kFrozenGoal = 7;
constexpr int kBlockedGoal = 8;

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

bool CGrid::checkForCombinations(bool firstWaveAfterSwap) {
    resetAffected();
    bool found = false;
    if (firstWaveAfterSwap && _specialSwap()) {
        found = true;
    } else {
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                const CCCell cell{x, y};
                const CCCellData& data = _at(cell);
                // A destroyed poison waiting under a fixed potion has already been collected;
                // counting it again would report a find on every wave and never settle.
                if (y == 1 && data.code == 'X' && !data.destroyed && !(cell == beginCell) &&
                    !(cell == endCell)) {
                    DestroyCell(cell);
                    found = true;
                    _applyPoisonRule();
                } else if (data.code != ' ' && data.code != 'E' && cellIsDestroyable(cell) &&
                           data.blocked == 0 && !data.radioactive) {
                    found = checkForCombinations(cell, false) || found;
                }
            }
        }
    }
    if (!found) {
        return false;
    }
    beginCell = CCCell{};
    endCell = CCCell{};
    for (int x = 1; x <= 9; ++x) {
        if (cellToCode({x, 1}) == 'X') {
            DestroyCell({x, 1});
            _applyPoisonRule();
        }
    }
    return true;
}

void CGrid::_applyPoisonRule() {
    const int goal = GameData.levelGoals[0];
    if (GameData.levelCollected[0] < goal && poisonsAdded < goal) {
        poisonPending = true;
    }
}

bool CGrid::_specialSwap() {
    const CCCell b = beginCell;
    const CCCell e = endCell;
    if (!cellIsDestroyable(b) || !cellIsDestroyable(e) || cellToCode(b) == 'E' || cellToCode(e) == 'E') {
        return false;
    }
    const int typeB = cellToType(b);
    const int typeE = cellToType(e);
    if (typeB == 4 && typeE == 4) {
        LevelScore::addPoints(GameData.levelScore, kPointsSuperSuper);
        handleSuperCombination('-', 4);
    } else if (typeB == 3 && typeE == 3) {
        LevelScore::addPoints(GameData.levelScore, kPointsZapZap);
        _hitCross(e, 1);
    } else if (typeB == 2 && typeE == 2) {
        LevelScore::addPoints(GameData.levelScore, kPointsBombBomb);
        for (const CCCell& offset : kBombBombSquare) {
            OnDestroyCell({e.x + offset.x, e.y + offset.y});
        }
    } else if ((typeB == 3 && typeE == 2) || (typeB == 2 && typeE == 3)) {
        LevelScore::addPoints(GameData.levelScore, kPointsZapBomb);
        _hitCross(e, 2);
    } else if (typeB == 4 || typeE == 4) {
        const CCCell super = typeB == 4 ? b : e;
        const CCCell other = typeB == 4 ? e : b;
        ++GameData.levelCollected[kSuperUsedGoal];
        const char code = cellToCode(other);
        _at(super).type = 1;
        _at(super).code = code;
        handleSuperCombination(code, cellToType(other));
    } else {
        return false;
    }
    return true;
}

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

bool CGrid::testForCombinations() {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            const CCCell cell{x, y};
            const CCCellData& data = _at(cell);
            if (y == 1 && data.code == 'X' && !data.destroyed) {
                return true;
            }
            if (data.code != ' ' && data.code != 'E' && cellIsDestroyable(cell) &&
                checkForCombinations(cell, true)) {
                return true;
            }
        }
    }
    return false;
}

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

void CGrid::_handleRun(int type, CCCell anchor, int length, int dx, int dy) {
    CCCell run[9];
    for (int i = 0; i < 9; ++i) {
        const int step = length - 1 - i;
        run[i] = step >= 0 ? CCCell{anchor.x + step * dx, anchor.y + step * dy} : CCCell{};
    }
    handleCombination(type, run[0], run[1], run[2], run[3], run[4], run[5], run[6], run[7], run[8]);
}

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
    // so without a run of three there is nothing left to find. Acting on a shape only destroys
    // cells or makes zaps, it never gives a cell the anchor's colour, so a shape ruled out here
    // stays ruled out through the loop.
    if (right < 3 && up < 3) {
        return false;
    }
    bool shapeFound = false;
    for (const auto& shape : kShapes) {
        if ((shape[0].x == 1 ? right : up) < 3) {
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
    const auto kindOf = [](int length) { return length >= 5 ? 4 : (length == 4 ? 2 : 1); };
    const int rightAgain = _runLength(anchor, 1, 0);
    const bool rightFound = rightAgain >= 3;
    if (rightFound && !testOnly) {
        const int kind = kindOf(rightAgain);
        if (kind == 2) {
            LevelScore::addPoints(GameData.levelScore, kPointsBomb);
            _playSound("Audio/potion_bomb_power_up.wav");
        }
        _handleRun(kind, anchor, rightAgain, 1, 0);
    }
    const int upAgain = _runLength(anchor, 0, 1);
    if (upAgain >= 3) {
        if (!testOnly) {
            const int kind = kindOf(upAgain);
            if (kind == 2) {
                LevelScore::addPoints(GameData.levelScore, kPointsBomb);
                _playSound("Audio/potion_bomb_power_up.wav");
            }
            _handleRun(kind, anchor, upAgain, 0, 1);
        }
        return true;
    }
    return rightFound;
}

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
    if (type == 1) {
        _playSound("Audio/potion_pop.wav");
    } else if (type >= 2 && type <= 4) {
        for (int i = 0; i < count && keeper < 0; ++i) {
            if (gathered[i] == beginCell || gathered[i] == endCell) {
                keeper = i;
            }
        }
        if (keeper < 0) {
            keeper = random->below(count);
        }
        if (cellToType(gathered[keeper]) == 1) {
            _makeKeeper(gathered[keeper], type);
        } else {
            keeper = -1;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (i != keeper) {
            OnDestroyCell(gathered[i]);
        }
    }
}

void CGrid::_makeKeeper(CCCell keeper, int type) {
    CCCellData& data = _at(keeper);
    data.type = type;
    scene->OnChangeTile(keeper);
    if (data.frozen) {
        data.frozen = false;
        ++GameData.levelCollected[kFrozenGoal];
        scene->OnThawTile(keeper);
    }
    if (data.blocked != 0) {
        --data.blocked;
        if (data.blocked <= 0) {
            ++GameData.levelCollected[kBlockedGoal];
        }
        scene->OnUnblockTile(keeper);
    }
    if (data.radioactive) {
        data.radioactive = false;
        scene->OnThawTile(keeper);
    }
    if (type == 4) {
        data.code = '!';
        LevelScore::addPoints(GameData.levelScore, kPointsSuper);
        _playSound("Audio/potion_super.wav");
    }
}

void CGrid::handleSuperCombination(char code, int type) {
    if (type == 1 || type == 4) {
        _hitAllOfCode(code);
    } else if (type == 2 || type == 3) {
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                if (cellToCode({x, y}) == code) {
                    _at({x, y}).type = type;
                    scene->OnChangeTile({x, y});
                }
            }
        }
        delayedColor = code;
    }
}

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
            if (data.code != ' ' && !_isFixed(data) && data.type != 1) {
                destroyedAny = OnDestroyCell({x, y}) == 1 || destroyedAny;
            }
        }
    }
    return destroyedAny;
}
