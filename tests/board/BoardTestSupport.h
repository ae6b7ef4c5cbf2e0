#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardSounds.h"
#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "platform/RandomSource.h"
#include "state/CGameData.h"

/// Writes down every report of the board, and makes the exchanges the shuffle asks for as the
/// level scene does.
class RecordingListener : public CGridListener {
public:
    explicit RecordingListener(CGrid& grid) : grid_(grid) {}

    void OnNewTile(CCCell c) override { add("new", c); }
    void OnMoveTile(CCCell from, CCCell to) override { add("move", from, to); }
    void OnThawTile(CCCell c) override { add("thaw", c); }
    void OnUnblockTile(CCCell c) override { add("unblock", c); }
    void OnDestroyTile(CCCell c) override { add("destroy", c); }
    void OnCollectTile(CCCell c) override { add("collect", c); }
    void OnChangeTile(CCCell c) override { add("change", c); }
    void OnSwapTile(CCCell a, CCCell b) override {
        grid_.cellSwap(a, b);
        add("swap", a, b);
    }
    void OnMakeRadioActive(CCCell c) override { add("radioactive", c); }

    /// How many reports start with this text ("destroy", "destroy 2,1").
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> events;

private:
    void add(const char* kind, CCCell a) { events.push_back(std::string(kind) + " " + text(a)); }
    void add(const char* kind, CCCell a, CCCell b) {
        events.push_back(std::string(kind) + " " + text(a) + ">" + text(b));
    }
    static std::string text(CCCell c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

    CGrid& grid_;
};

class RecordingSounds : public BoardSounds {
public:
    void play(const std::string& path, float) override { played.push_back(path); }
    std::vector<std::string> played;
};

/// A board with a seeded random source, a recording listener and a 450-pixel geometry
/// (cells of 50). The level-run fields of GameData start reset.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData.resetLevelRun();
        GameData.soundOn = false;
        random.seed(1);
        grid.setRandomSource(&random);
        grid.SetScene(&events);
        grid.SetLocation({0.0f, 0.0f}, {450.0f, 450.0f});
    }

    /// A colour that lines up with none of its neighbours and leaves no move: "OVG" in diagonals.
    static char fillerAt(int x, int y) { return "OVG"[(x + 2 * y) % 3]; }

    /// Clears the board, then places fixed codes. Rows are listed from the top down and end with
    /// row 1; rows not listed and "." in a row get the filler. Every cell becomes a normal potion.
    /// The colours, the empty probability and the geometry stay.
    void setRows(const std::vector<std::string>& rows) {
        const std::string colors = grid.getColors();
        const int emptyProbability = grid.getEmptyProbability();
        grid.copyBoardFrom(CGrid());
        grid.setColors(colors);
        grid.setEmptyProbability(emptyProbability);
        grid.SetLocation({0.0f, 0.0f}, {450.0f, 450.0f});
        const int top = static_cast<int>(rows.size());
        for (int y = 1; y <= 9; ++y) {
            for (int x = 1; x <= 9; ++x) {
                char code = fillerAt(x, y);
                if (y <= top) {
                    const std::string& row = rows[static_cast<size_t>(top - y)];
                    if (x <= static_cast<int>(row.size()) && row[static_cast<size_t>(x - 1)] != '.') {
                        code = row[static_cast<size_t>(x - 1)];
                    }
                }
                grid.cellSetCode({x, y}, code, false);
                grid.cellSetType({x, y}, 1);
            }
        }
    }

    /// Sets a power type on a cell (a super also gets the code "!").
    void setPower(CCCell cell, int type) {
        grid.cellSetType(cell, type);
        if (type == 4) {
            grid.cellSetCode(cell, '!', false);
        }
    }

    /// The player's swap: touch a, drag to b, exchange them.
    void swap(CCCell a, CCCell b) {
        ASSERT_NE(grid.touchesBegan(centre(a)), -1);
        ASSERT_NE(grid.touchesMoved(centre(b)), -1);
        grid.cellSwap(grid.getBeginCell(), grid.getEndCell());
    }

    Vec2 centre(CCCell cell) const { return grid.GetLocation() + grid.cellToLocation(cell); }

    /// How many cells of the playing field satisfy the predicate.
    template <typename Predicate>
    int countCells(Predicate matches) const {
        int n = 0;
        for (int x = 1; x <= 9; ++x) {
            for (int y = 1; y <= 9; ++y) {
                n += matches(CCCell{x, y}) ? 1 : 0;
            }
        }
        return n;
    }

    int countDestroyed() const {
        return countCells([this](CCCell c) { return grid.cellIsDestroyed(c); });
    }

    RandomSource random;
    CGrid grid;
    RecordingListener events{grid};
};
