#include "map/LevelStartPopup.h"

#include "app/SceneTable.h"
#include "platform/Log.h"

bool openLevelStartPopup(Node&, Layer&, std::function<void()>) {
    // Until the level menu popup exists the level opens at once; the start popup with its goals,
    // best score and Play button takes this place, and Play then opens the level.
    Log::print("Level start popup: opening level directly");
    return SceneTable::replaceWith(SceneId::Level);
}
