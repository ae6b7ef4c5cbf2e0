#pragma once

#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

class Event;
class EventMouse;
class Touch;

/// Holds menu items and presses them: a finger that goes down on an enabled, visible item selects
/// it, sliding selects the item under the finger, lifting activates the selected one. The menu
/// swallows the touches it takes. The item under the desktop's pointer shows its hover look,
/// unless an item in front already does. It sits at the window's centre and items are placed relative
/// to its position (ignoring its anchor, like a layer).
///
///     auto menu = Menu::create(retryItem, continueItem);
///     menu->alignItemsHorizontallyWithPadding(10 * layoutScale);
class Menu : public Layer {
public:
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> createWithItems(const std::vector<MenuItemPtr>& items);
    template <typename... Items>
    static std::shared_ptr<Menu> create(Items... items) {
        return createWithItems(std::vector<MenuItemPtr>{MenuItemPtr(items)...});
    }

    Menu();

    /// A disabled menu takes no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Lines the items up side by side, centred on the menu's position, with gaps between them.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    /// Stacks the items top to bottom, centred on the menu's position.
    void alignItemsVerticallyWithPadding(float padding);
    /// The enabled, visible item under a window point, front-most first; null when none.
    MenuItem* itemAt(Vec2 worldPoint) const;

private:
    void listen();
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);
    void pointerMoved(EventMouse* event);

    bool enabled_ = true;
    MenuItemHover hover_;
    std::weak_ptr<MenuItem> selectedItem_;
    bool tracking_ = false;
};

using MenuPtr = std::shared_ptr<Menu>;
