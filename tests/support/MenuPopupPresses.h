#pragma once

#include "engine/EngineTestDriver.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "map/CCMenuPopup.h"

/// Finds the menu popups of the running scene and the window points of their buttons, so a test
/// presses them with a finger as the player would.
///
///     CCMenuPopup* popup = MenuPopupPresses::open(driver());
///     driver().tap(MenuPopupPresses::button(*popup, CCMenuPopup::kButtonMenuTag, 1));  // Yes
namespace MenuPopupPresses {

/// The popup still waiting for a press, the one opened last; null when there is none.
inline CCMenuPopup* open(EngineTestDriver& driver) {
    Scene* scene = driver.scene();
    CCMenuPopup* found = nullptr;
    for (const auto& child : scene ? scene->getChildren() : std::vector<NodePtr>{}) {
        auto* popup = dynamic_cast<CCMenuPopup*>(child.get());
        if (popup && !popup->isPopped()) {
            found = popup;
        }
    }
    return found;
}

/// The centre of item `index` (from the left) of the popup's menu with that tag, in the window.
inline Vec2 button(const CCMenuPopup& popup, int menuTag, size_t index = 0) {
    Node* menu = popup.getChildByTag(menuTag);
    if (!menu || index >= menu->getChildren().size()) {
        return {-1, -1};
    }
    const Node& item = *menu->getChildren()[index];
    const Size size = item.getContentSize();
    return item.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace MenuPopupPresses
