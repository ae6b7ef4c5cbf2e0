// Where the map lies in the window: a column as tall for its width as the device's portrait
// screen, centred, so that a window of any shape shows about as much of the path as the phone
// held upright; what the column leaves on either side shows the scenery beyond the path.
#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "map/MapScene.h"
#include "state/CGameData.h"

namespace {

// Width over height of the upright screen; a host that names none gets a phone's.
float uprightShape() {
    const Size upright = GameData.portraitSize;
    return upright.width > 0 && upright.height > 0 ? upright.width / upright.height : 9.0f / 16.0f;
}

}  // namespace

float MapScene::columnWidth(Size window) {
    return std::floor(std::min(window.width, window.height * uprightShape()));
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
