#pragma once

#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Color3B.h"
#include "level/EndlessPlay.h"

class LayerGradient;

/// The slow breath of every tile of one mosaic copy, run on the copy: each tile's start colour
/// darkens to its dim tone, then brightens to its bright tone, for ever, on its own clock. It
/// plays exactly as a repeated sequence of two tints on each tile would, but keeps every tile's
/// clock side by side in one list: a copy has hundreds of tiles, and stepping that many separate
/// chains of actions each frame is a large part of a level's frame.
///
///     auto breath = std::make_shared<MosaicBreath>();
///     breath->addTile(tile, dimTone, 4.2f, brightTone, 2.7f);
///     copy->runAction(breath);
class MosaicBreath : public Action {
public:
    /// `tile` keeps breathing as long as this action runs (it holds the tile).
    void addTile(std::shared_ptr<LayerGradient> tile, Color3B dim, float darkenTime, Color3B bright,
                 float brightenTime);

    float step(Node& target, float dt) override;
    void restart() override;

private:
    /// One tint of a breath: from the colour the tile has when it begins to `colour`.
    struct Tint {
        Color3B colour;
        float duration = 0;
        /// Seconds from the breath's start to the tint's end.
        double end = 0;
    };
    struct Tile {
        std::shared_ptr<LayerGradient> layer;
        Tint tints[2];
        float breathLength = 0;
        EndlessPlay loop;
        Color3B tintStart;
        size_t tint = 0;
        bool tintStarted = false;
    };

    static void breathe(Tile& tile, float dt);
    static void show(Tile& tile, float progress);

    std::vector<Tile> tiles_;
};
