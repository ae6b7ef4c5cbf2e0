#pragma once

#include <memory>
#include <vector>

#include "engine/Color3B.h"
#include "platform/Geometry.h"

class CGrid;
class LayerColor;
class LayerGradient;
class Node;
class RandomSource;

/// The softly pulsing tiles in a muted tone of the level's colour that cover everything around a board's
/// shape: every hole and a wide ring outside the board. They lie above the potions, so potions
/// waiting above the board or over a hole stay hidden. Two identical copies are kept, one per
/// window orientation, and only the copy for the current orientation is shown.
///
///     // Set-up, and again after every rotation (the second build changes nothing):
///     mosaic.build(*boardLayer, grid, tileSize, GameData.currentLevel, GameData.decorationRandom);
///     mosaic.showFor(Director::instance().getWinSize());
///
///     // The level-completed celebration gives the tiles another pulse:
///     mosaic.stopBreathing();
///     for (const BackgroundMosaic::Tile& tile : mosaic.tiles()) { tile.layer->runAction(...); }
class BackgroundMosaic {
public:
    /// The copies' draw order in the board layer: above the potions, below the frame.
    static constexpr int kZOrder = 61;
    /// A tile's start colour breathes between these shares of itself.
    static constexpr float kPulseDim = 0.92f;
    static constexpr float kPulseBright = 1.06f;

    struct Tile {
        std::shared_ptr<LayerGradient> layer;
        /// The tile's start colour as built (its pulse moves the start colour).
        Color3B startColour;
    };

    /// Builds both copies into the board layer at its origin on the first call; later calls
    /// change nothing. Tiles are `tileSize` square and placed on the grid's cells (its location
    /// must be set), out to six cells beyond each side of the board. Every random number comes
    /// from `random`.
    void build(Node& boardLayer, const CGrid& grid, int tileSize, int level, RandomSource& random);
    bool isBuilt() const { return landscape_ != nullptr; }

    /// Ends the tiles' breath, each where it is (the celebration gives them its own).
    void stopBreathing();

    /// Shows the landscape copy in a window wider than tall, the portrait copy otherwise; only the
    /// shown copy's tiles pulse (the hidden copy's actions are paused, new ones too).
    void showFor(Size window);

    LayerColor* landscapeLayer() const { return landscape_.get(); }
    LayerColor* portraitLayer() const { return portrait_.get(); }
    /// Every tile of both copies.
    const std::vector<Tile>& tiles() const { return tiles_; }

    /// The level's colour: six colours, each for ten levels in turn; a bonus level takes the
    /// colour of the ten levels it follows.
    static Color3B baseColourForLevel(int level);
    /// The tone the tiles take of it: towards its own grey and darker, so the board stands out.
    static Color3B mutedColourForLevel(int level);

private:
    std::shared_ptr<LayerColor> landscape_;
    std::shared_ptr<LayerColor> portrait_;
    std::vector<Tile> tiles_;
};
