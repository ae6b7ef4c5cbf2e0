#pragma once

#include <vector>

#include "board/CCCell.h"
#include "engine/Color3B.h"
#include "platform/Geometry.h"

class Node;

/// The points of each match, floating up from where it happened in the colour of the potions
/// matched. The scene tells it of every potion that pops and, once the board has answered a
/// step of the chain, shows what the score gained since the last step: the pops that touch each
/// other make one match and one label, and the gain is shared among the matches by their size.
///
///     points.popped(cell, potion.getPosition(), potion.getParticleColour());
///     ...
///     points.show(*getParent(), grid.GetLocation(), GameData.levelScore, tileScale, tileSize);
class MatchPoints {
public:
    struct Pop {
        CCCell cell;
        Vec2 at;
        Color3B colour;
    };
    struct Match {
        Vec2 centre;
        Color3B colour;
        int points = 0;
    };

    void popped(CCCell cell, Vec2 at, Color3B colour) { pops_.push_back({cell, at, colour}); }
    /// The labels of the score gained since the last call, on `layer`, where the pops' own
    /// space starts at `origin`; drawn at `scale` and rising about a cell; a score that did not rise (an undo
    /// took it back) shows nothing.
    void show(Node& layer, Vec2 origin, int score, float scale, float cellSize);

    /// The matches the pops make and the points of each, which add up to `gained`.
    static std::vector<Match> matchesOf(const std::vector<Pop>& pops, int gained);

private:
    std::vector<Pop> pops_;
    int shownScore_ = 0;
};
