// The lands along the path: each decade's far scenery repeated across the map and beyond the
// column's sides, slow clouds over it (and snow, embers or glints in some), and the land's name
// on its sign. Built once with the map; afterwards only the clouds and motes move, each by one
// endless action.
#include <algorithm>
#include <iterator>
#include <string>

#include "app/LayoutUnit.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/LayerGradient.h"
#include "engine/MoveBy.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "map/MapScene.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr const char* kCloudImage = "Map/Scenery/cloud.png";
// Map units beyond each side of the 320-unit column that the far scenery and clouds cover: the
// widest window's sides.
constexpr float kFarReach = 1000;
constexpr float kFarScale = 2.0f;
constexpr int kFarZ = 5;
constexpr int kCloudZ = 30;
// Where a land's rows of far scenery stand, as shares of its height, and how strongly each shows.
constexpr float kFarRows[] = {0.18f, 0.62f};
constexpr uint8_t kFarOpacity[] = {150, 110};
constexpr int kCloudsPerLand = 4;

constexpr int kAirZ = 31;
constexpr int kAirPerLand = 36;

// Snow falls and embers rise across the land's lower half (map units a fall), glints twinkle.
void addAir(Node& map, LandAir air, float left, float right, float bottom, float height, int seed) {
    if (air == LandAir::Still) {
        return;
    }
    const bool glints = air == LandAir::Glints;
    const char* image = glints ? "sparkle.png" : "orbDot.png";
    const Color3B tint = air == LandAir::Snow ? Color3B{255, 255, 255}
                         : glints             ? Color3B{230, 200, 255}
                                              : Color3B{255, 160, 60};
    for (int n = 0; n < kAirPerLand; ++n) {
        auto mote = Sprite::create(GameData.getResourcePath(image));
        if (!mote) {
            return;
        }
        // Spread by a fixed pattern, so that every map shows the same land.
        const float across = static_cast<float>((n * 61 + seed * 17) % 100) / 100.0f;
        const float up = static_cast<float>((n * 37 + seed * 29) % 100) / 100.0f;
        const float pace = 5.0f + static_cast<float>((n * 13 + seed) % 7);
        mote->setColor(tint);
        mote->setScale(glints ? 0.7f + 0.15f * static_cast<float>(n % 4)
                              : 1.2f + 0.3f * static_cast<float>(n % 3));
        mote->setPosition(left + across * (right - left), bottom + up * height);
        mote->setOpacity(0);
        if (glints) {
            mote->runAction(RepeatForever::create(
                Sequence::create(DelayTime::create(pace / 3), FadeIn::create(0.6f), FadeOut::create(0.9f))));
        } else {
            const Vec2 travel{(n % 2 == 0 ? 1.0f : -1.0f) * 20 * u(),
                              (air == LandAir::Snow ? -1.0f : 1.0f) * 0.3f * height};
            mote->runAction(RepeatForever::create(Sequence::create(
                Spawn::create(MoveBy::create(pace, travel),
                              Sequence::create(FadeIn::create(1.0f), DelayTime::create(pace - 2.0f),
                                               FadeOut::create(1.0f))),
                MoveBy::create(0, travel * -1.0f))));
        }
        map.addChild(mote, kAirZ);
    }
}

// A cloud drifts sideways and back, each at its own pace.
void drift(Sprite& cloud, float distance, float seconds) {
    cloud.runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(seconds, {distance, 0}), MoveBy::create(seconds, {-distance, 0}))));
}

}  // namespace

void MapScene::addScenery() {
    const float width = getContentSize().width;
    for (const LandSpan& span : lands) {
        const MapLand& land = landOfDecade(span.decade);
        const float height = static_cast<float>(span.top - span.bottom) * u();
        const float bottom = static_cast<float>(span.bottom) * u();
        addAir(*this, land.air, -0.5f * width, 1.5f * width, bottom, height, span.decade);
        for (size_t row = 0; row < std::size(kFarRows); ++row) {
            auto probe = Sprite::create(GameData.getResourcePath(land.farImage));
            if (!probe) {
                break;
            }
            const float step = probe->getContentSize().width * kFarScale;
            // Each row shifted by half a piece against the one below, so the pieces do not line up.
            const float start = -kFarReach * u() - static_cast<float>(row) * step / 2;
            for (float x = start; x < width + kFarReach * u(); x += step) {
                auto piece = Sprite::create(GameData.getResourcePath(land.farImage));
                piece->setAnchorPoint({0, 0});
                piece->setScale(kFarScale);
                piece->setColor(land.farTint);
                piece->setOpacity(kFarOpacity[row]);
                piece->setPosition(x, bottom + kFarRows[row] * height);
                addChild(piece, kFarZ);
            }
        }
        for (int n = 0; n < kCloudsPerLand; ++n) {
            auto cloud = Sprite::create(GameData.getResourcePath(kCloudImage));
            if (!cloud) {
                break;
            }
            // Spread up the land and across the column and its sides, each a little different.
            const float across = static_cast<float>((n * 37 + span.decade * 53) % 100) / 100.0f;
            cloud->setPosition(
                (across * 2.2f - 0.6f) * width,
                bottom + (static_cast<float>(n) + 0.5f) * height / static_cast<float>(kCloudsPerLand));
            cloud->setColor(land.cloudTint);
            cloud->setOpacity(200);
            cloud->setScale(1.0f + 0.25f * static_cast<float>(n % 3));
            addChild(cloud, kCloudZ);
            drift(*cloud, (n % 2 == 0 ? 1.0f : -1.0f) * (60.0f + 15.0f * static_cast<float>(n)) * u(),
                  24.0f + 5.0f * static_cast<float>(n));
        }
    }
}

void MapScene::nameSign(Sprite& sign) const {
    const float y = sign.getPositionY() / u();
    const LandSpan* span = nullptr;
    for (const LandSpan& each : lands) {
        if (y >= static_cast<float>(each.bottom) && y < static_cast<float>(each.top)) {
            span = &each;
        }
    }
    if (!span) {
        return;
    }
    // The sign's board: the land's name, and below it the levels it holds.
    const Size board = sign.getContentSize();
    const int first = span->decade * 10 + 1;
    const std::string levels =
        first > GameData.levelCount ? std::string() : string_format("Levels %d-%d", first, first + 9);
    const auto write = [&](const std::string& text, float height, float share, Color3B colour) {
        auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
        if (!label || label->getContentSize().width <= 0) {
            return;
        }
        const Size words = label->getContentSize();
        label->setScale(std::min(0.86f * board.width / words.width, height / words.height));
        label->setColor(colour);
        label->setPosition(board.width / 2, share * board.height);
        sign.addChild(label, 1);
    };
    const MapLand& land = landOfDecade(span->decade);
    write(land.name, 0.2f * board.height, 0.775f, {255, 250, 230});
    write(levels, 0.13f * board.height, 0.53f, blend({255, 236, 200}, land.accent, 0.25f));
}

void MapScene::widenScenery() {
    for (LayerGradient* panel : landPanels) {
        panel->setPositionX(sceneryReach.first);
        panel->setContentSize({sceneryReach.second - sceneryReach.first, panel->getContentSize().height});
    }
}
