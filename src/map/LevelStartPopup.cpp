#include "map/LevelStartPopup.h"

#include "map/CCMenuPopup.h"

bool openLevelStartPopup(Node& parent, Layer&, std::function<void()> onClose) {
    // The map holds its own touches while the popup is open and takes them back in onClose, so
    // the popup needs no owner: Play starts the level, close calls onClose.
    auto popup = CCMenuPopup::create(CCMenuPopup::kLevelStart, &parent, nullptr);
    if (!popup) {
        return false;
    }
    popup->closeCallback = std::move(onClose);
    return true;
}
