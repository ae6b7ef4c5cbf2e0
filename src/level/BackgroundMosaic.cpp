#include "level/BackgroundMosaic.h"

#include "board/CGrid.h"
#include "board/GameVocabulary.h"
#include "engine/ColorBrightness.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "level/LevelDecade.h"
#include "level/MosaicBreath.h"
#include "platform/RandomSource.h"

namespace {

constexpr Color3B kDecadeColours[] = {{255, 230, 0}, {0, 130, 235}, {200, 20, 0},
                                      {140, 0, 220}, {255, 200, 0}, {0, 200, 0}};
// The tiles reach this many cells beyond each side of the 9 x 9 board.
constexpr int kFirst = -6;
constexpr int kLast = 15;
constexpr int kTileZ = 1;
constexpr Vec2 kGradientDirection{2, 4};

bool isBoardCell(const CGrid& grid, CCCell cell) {
    return !grid.IsCellOutOfBounds(cell) && grid.cellToCode(cell) != CellCode::kHole;
}

// A channel moved towards the colour's own grey, then darkened: a calm tone of the same hue.
uint8_t mutedChannel(int channel, int grey) {
    return static_cast<uint8_t>((channel * 55 + grey * 45) / 100 * 72 / 100);
}

std::shared_ptr<LayerColor> mosaicLayer(Node& boardLayer, int boardSize) {
    auto layer =
        LayerColor::create({255, 0, 0, 0}, static_cast<float>(boardSize), static_cast<float>(boardSize));
    // The tiles reach far beyond a phone's window: those out of it are not drawn at all.
    layer->setSkipsChildrenOutOfView(true);
    boardLayer.addChild(layer, BackgroundMosaic::kZOrder);
    return layer;
}

}  // namespace

Color3B BackgroundMosaic::mutedColourForLevel(int level) {
    const Color3B base = baseColourForLevel(level);
    const int grey = (30 * base.r + 59 * base.g + 11 * base.b) / 100;
    return {mutedChannel(base.r, grey), mutedChannel(base.g, grey), mutedChannel(base.b, grey)};
}

Color3B BackgroundMosaic::baseColourForLevel(int level) {
    const int decade = levelDecade(level);
    const int count = static_cast<int>(std::size(kDecadeColours));
    // A level number below 1 (none chosen) must still give a colour.
    return kDecadeColours[((decade + 1) % count + count) % count];
}

void BackgroundMosaic::build(Node& boardLayer, const CGrid& grid, int tileSize, int level,
                             RandomSource& random) {
    if (isBuilt()) {
        return;
    }
    landscape_ = mosaicLayer(boardLayer, 9 * tileSize);
    portrait_ = mosaicLayer(boardLayer, 9 * tileSize);
    // Each copy breathes all its tiles in one action: a slow darkening, then a little faster
    // brightening, for ever, a breath that never draws the eye from the board.
    const auto landscapeBreath = std::make_shared<MosaicBreath>();
    const auto portraitBreath = std::make_shared<MosaicBreath>();
    const Color3B base = mutedColourForLevel(level);
    const float size = static_cast<float>(tileSize);
    for (int x = kFirst; x <= kLast; ++x) {
        for (int y = kFirst; y <= kLast; ++y) {
            const CCCell cell(x, y);
            if (isBoardCell(grid, cell)) {
                continue;
            }
            // Neighbours differ by a few per cent only, so the tiles read as one calm surface.
            const Color3B start = adjustColorBrightNess(base, static_cast<float>(random.below(7) + 94) / 100);
            const Color3B end = adjustColorBrightNess(base, static_cast<float>(random.below(7) + 86) / 100);
            const float brightenTime = static_cast<float>((random.below(5) + 25) * 0.1);
            const float darkenTime = static_cast<float>((random.below(5) + 40) * 0.1);
            const Vec2 corner = grid.cellToLocation(cell) - Vec2(tileSize / 2, tileSize / 2);
            const Color3B dim = adjustColorBrightNess(start, kPulseDim);
            const Color3B bright = adjustColorBrightNess(start, kPulseBright);
            for (auto [copy, breath] : {std::pair{landscape_.get(), landscapeBreath.get()},
                                        std::pair{portrait_.get(), portraitBreath.get()}}) {
                auto tile = LayerGradient::create({start, 255}, {end, 255}, kGradientDirection);
                tile->setContentSize({size, size});
                tile->setPosition(corner);
                copy->addChild(tile, kTileZ);
                breath->addTile(tile, dim, darkenTime, bright, brightenTime);
                tiles_.push_back({tile, start});
            }
        }
    }
    landscape_->runAction(landscapeBreath);
    portrait_->runAction(portraitBreath);
}

void BackgroundMosaic::stopBreathing() {
    if (isBuilt()) {
        landscape_->stopAllActions();
        portrait_->stopAllActions();
    }
}

void BackgroundMosaic::showFor(Size window) {
    if (!isBuilt()) {
        return;
    }
    const bool landscape = window.width > window.height;
    landscape_->setVisible(landscape);
    portrait_->setVisible(!landscape);
    // A hidden copy's pulses would cost every frame and show nothing: its tiles wait where they
    // are, a colour of their own breath, until their copy is shown again.
    LayerColor* shown = landscape ? landscape_.get() : portrait_.get();
    LayerColor* hidden = landscape ? portrait_.get() : landscape_.get();
    shown->resume();
    hidden->pause();
    for (const Tile& tile : tiles_) {
        if (tile.layer->getParent() == shown) {
            tile.layer->resume();
        } else {
            tile.layer->pause();
        }
    }
}
