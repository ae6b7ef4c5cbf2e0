/*
 * Divides the map's height among the decades of levels and holds the look of each land in a fixed
 * table. landSpans groups the level buttons by decadeOfLevel and stacks one span on the other from
 * the map's foot; a span carries its decade, which landOfDecade turns into a table entry. Nothing
 * here changes after start, so the results depend on the arguments alone.
 */
#include "map/MapLands.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "map/LevelNumbers.h"
#include "map/MapFile.h"

namespace {

using LevelNumbers::kFirstBonusLevel;

// The journey: the accents follow the boards' mosaic colours decade by decade.
const MapLand kLands[] = {
    {"Meadow",
     {120, 196, 90},
     {160, 214, 110},
     {0, 130, 235},
     "Map/Scenery/far_hills.png",
     {96, 170, 80},
     {255, 255, 255}},
    {"Forest",
     {52, 120, 60},
     {80, 140, 64},
     {200, 20, 0},
     "Map/Scenery/far_trees.png",
     {40, 96, 52},
     {240, 244, 240}},
    {"Lake",
     {70, 150, 170},
     {110, 170, 196},
     {140, 0, 220},
     "Map/Scenery/far_waves.png",
     {90, 140, 200},
     {236, 236, 255}},
    {"Hills",
     {170, 176, 80},
     {200, 190, 96},
     {255, 200, 0},
     "Map/Scenery/far_hills.png",
     {150, 150, 70},
     {255, 250, 236}},
    {"Jungle",
     {40, 130, 70},
     {60, 150, 80},
     {0, 200, 0},
     "Map/Scenery/far_trees.png",
     {30, 100, 50},
     {230, 255, 236}},
    {"Desert",
     {226, 190, 110},
     {240, 208, 140},
     {255, 230, 0},
     "Map/Scenery/far_dunes.png",
     {214, 160, 90},
     {255, 248, 230}},
    {"Snowfield",
     {200, 220, 240},
     {226, 236, 250},
     {0, 130, 235},
     "Map/Scenery/far_peaks.png",
     {150, 176, 214},
     {255, 255, 255},
     LandAir::Snow},
    {"Volcano",
     {110, 60, 50},
     {150, 70, 50},
     {200, 20, 0},
     "Map/Scenery/far_volcano.png",
     {90, 46, 40},
     {120, 110, 110},
     LandAir::Embers},
    {"Crystal Caves",
     {90, 70, 140},
     {120, 96, 170},
     {140, 0, 220},
     "Map/Scenery/far_crystals.png",
     {150, 110, 210},
     {220, 200, 255},
     LandAir::Glints},
    {"Sky Isles",
     {150, 200, 240},
     {196, 224, 250},
     {255, 200, 0},
     "Map/Scenery/far_clouds.png",
     {255, 236, 200},
     {255, 255, 255}},
    {"Castle",
     {140, 150, 196},
     {186, 178, 226},
     {0, 200, 0},
     "Map/Scenery/far_towers.png",
     {110, 110, 170},
     {255, 240, 255}},
};

}  // namespace

// The decade is an index into kLands, so the order of the table is the order of the lands. With 11
// lands, decade 11 is the first again; adding count before the second remainder keeps a negative
// decade in range, so -1 gives the last land.
const MapLand& landOfDecade(int decade) {
    const int count = static_cast<int>(std::size(kLands));
    return kLands[(decade % count + count) % count];
}

int decadeOfLevel(int level) {
    // Subtracting 1 first keeps level 10 in decade 0 and puts 11 in decade 1; 1003 gives 3. Levels
    // below 1 count as level 1.
    return level >= kFirstBonusLevel ? level - kFirstBonusLevel : (std::max(level, 1) - 1) / 10;
}

std::vector<LandSpan> landSpans(const MapFile& map) {
    // Each decade's lowest and highest button.
    std::map<int, std::pair<int, int>> reach;
    for (const MapElement& element : map.elements) {
        if (element.kind != MapElement::Kind::Button && element.kind != MapElement::Kind::Light) {
            continue;
        }
        auto [place, fresh] = reach.try_emplace(decadeOfLevel(element.id), element.y, element.y);
        if (!fresh) {
            place->second = {std::min(place->second.first, element.y),
                             std::max(place->second.second, element.y)};
        }
    }
    std::vector<LandSpan> spans;
    // The map is sorted by decade, so the spans come out in level order whatever the order of the
    // file.
    for (auto decade = reach.begin(); decade != reach.end(); ++decade) {
        const auto next = std::next(decade);
        // If one decade's highest button is at 900 and the next one's lowest at 1100, the border
        // lies at 1000.
        const int top = next == reach.end() ? map.height : (decade->second.second + next->second.first) / 2;
        const int bottom = spans.empty() ? 0 : spans.back().top;
        // A decade whose border does not rise above the span before it gets no span, so there can
        // be fewer spans than decades.
        if (top > bottom) {
            spans.push_back({decade->first, bottom, top});
        }
    }
    if (spans.empty()) {
        spans.push_back({0, 0, map.height});
    }
    // The last span kept may not belong to the last decade, so its top is set to the map's height
    // here.
    spans.back().top = map.height;
    return spans;
}

// Fractions are cut off: from 0 towards 255 by 0.5 gives 127. The share must stay within 0 to 1,
// or the sum may not fit a uint8_t.
Color3B blend(Color3B colour, Color3B towards, float share) {
    const auto mix = [share](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(static_cast<float>(from) +
                                    (static_cast<float>(to) - static_cast<float>(from)) * share);
    };
    return {mix(colour.r, towards.r), mix(colour.g, towards.g), mix(colour.b, towards.b)};
}
