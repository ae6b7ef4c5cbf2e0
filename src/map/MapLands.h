#pragma once

#include <vector>

#include "engine/Color3B.h"

struct MapFile;

/// What floats over a land besides its clouds.
enum class LandAir { Still, Snow, Embers, Glints };

/// One land the path crosses: each decade of levels has its own, from the meadow at the foot of
/// the map to the castle at its top. Its accent is the colour of the decade's board mosaic,
/// blended into its ground, its far scenery and its sign.
struct MapLand {
    const char* name;
    /// The ground at the land's foot and at its top, before the accent.
    Color3B foot;
    Color3B top;
    Color3B accent;
    /// The far scenery repeated across the land, and its tint.
    const char* farImage;
    Color3B farTint;
    Color3B cloudTint;
    LandAir air = LandAir::Still;
};

/// Where a decade's land lies on the map, in map units from the map's foot.
struct LandSpan {
    int decade = 0;
    int bottom = 0;
    int top = 0;
};

/// The land of a decade (0 for levels 1 to 10 and the first bonus level); the lands repeat past
/// the last.
const MapLand& landOfDecade(int decade);
/// The decade of a regular level (1 to 10: 0) or a bonus level (1000 + k: k).
int decadeOfLevel(int level);
/// The lands from the map's foot up: each reaches halfway to the next decade's nearest button,
/// the first from the foot, the last to the top. No buttons: one land, the whole map.
std::vector<LandSpan> landSpans(const MapFile& map);
/// `colour` moved towards `towards` by `share` (0 to 1).
Color3B blend(Color3B colour, Color3B towards, float share);
