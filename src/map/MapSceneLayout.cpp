// Where the map lies in the window: a column as tall for its width as the phone's upright
// screen, centred, so that a window of any shape and any profile shows as much of the path as
// the phone held upright; what the column leaves on either side shows the scenery beyond the
// path. A tablet's squarer screen would otherwise widen the column and zoom the path in.
#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "map/MapScene.h"

namespace {

// Width over height of the phone's upright screen, the shape the map's path was laid out for.
constexpr float kPhoneUprightShape = 9.0f / 16.0f;

}  // namespace

float MapScene::columnWidth(Size window) {
    return std::floor(std::min(window.width, window.height * kPhoneUprightShape));
}

void MapScene::placeInWindow(Size window) {
    const float width = getContentSize().width;
    if (width <= 0) {
        return;
    }
    const float column = columnWidth(window);
    setScale(column / width);
    setPosition(std::floor((window.width - column) / 2), scrolledY(window));
    // The scenery reaches past both sides of the column to the window's edges.
    const float side = std::ceil(getPositionX() / getScale()) + 1;
    sceneryReach = {-side, width + side};
    widenScenery();
}
