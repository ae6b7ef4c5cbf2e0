/*
 * Plays an endless two-tint colour loop on a whole list of tiles from a single action. `step`
 * gives the frame's time to `breathe` for each tile, where `advanceEndlessPlay` keeps the tile's
 * clock and calls back into `show` with the progress, or resets the tint state for a new breath.
 * Tiles share nothing but the frame time.
 */
#include "level/MosaicBreath.h"

#include <algorithm>

#include "engine/FiniteTimeAction.h"
#include "engine/LayerGradient.h"
#include "level/EndlessPlay.h"

// The arithmetic below is that of RepeatForever over a Sequence of two TintTo, step for step
// (the same float and double roundings), so the tiles take the very colours they took when each
// ran its own actions.

void MosaicBreath::addTile(std::shared_ptr<LayerGradient> tile, Color3B dim, float darkenTime, Color3B bright,
                           float brightenTime) {
    Tile added;
    added.layer = std::move(tile);
    const double darkenEnd = darkenTime;
    added.tints[0] = {dim, darkenTime, darkenEnd};
    // Ends are counted from the breath's start: tints of 4.2 and 2.7 seconds end at 4.2 and 6.9.
    added.tints[1] = {bright, brightenTime, darkenEnd + brightenTime};
    added.breathLength = std::max(0.0f, static_cast<float>(static_cast<double>(darkenTime) + brightenTime));
    tiles_.push_back(std::move(added));
}

float MosaicBreath::step(Node&, float dt) {
    if (isDone()) {
        return dt;
    }
    for (Tile& tile : tiles_) {
        breathe(tile, dt);
    }
    return 0;
}

void MosaicBreath::restart() {
    Action::restart();
    for (Tile& tile : tiles_) {
        tile.loop = {};
        tile.tint = 0;
        tile.tintStarted = false;
    }
}

void MosaicBreath::breathe(Tile& tile, float dt) {
    advanceEndlessPlay(
        tile.loop, tile.breathLength, dt, [&tile](float progress) { show(tile, progress); },
        [&tile] {
            tile.tint = 0;
            tile.tintStarted = false;
        });
}

void MosaicBreath::show(Tile& tile, float progress) {
    const double time = progress * static_cast<double>(tile.breathLength);
    // Loops so that a frame crossing from one tint into the next first sets the finished tint's
    // exact colour, which the next one then starts from.
    while (tile.tint < std::size(tile.tints)) {
        const Tint& tint = tile.tints[tile.tint];
        if (!tile.tintStarted) {
            tile.tintStarted = true;
            tile.tintStart = tile.layer->getColor();
        }
        float share = 1.0f;
        const bool ends = progress >= 1.0f || time + FiniteTimeAction::kTimeTolerance >= tint.end;
        // A tint of no length has always ended by the time it is reached, so the division never
        // sees a zero duration. With the tints of 4.2 and 2.7 seconds, a time of 5.55 gives the
        // second a share of 0.5.
        if (!ends) {
            const double begin = tint.end - tint.duration;
            share = static_cast<float>((time - begin) / tint.duration);
        }
        const Color3B from = tile.tintStart;
        tile.layer->setColor({lerpChannel(from.r, tint.colour.r, share),
                              lerpChannel(from.g, tint.colour.g, share),
                              lerpChannel(from.b, tint.colour.b, share)});
        if (!ends) {
            return;
        }
        ++tile.tint;
        tile.tintStarted = false;
    }
}
