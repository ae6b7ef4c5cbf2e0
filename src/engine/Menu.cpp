/*
 * Turns touches and pointer moves into selection, activation and hover of the menu's child items.
 * The factories register the listeners only after construction, because the shared handle these
 * are bound to does not exist while the constructor runs. Both kinds of input find their item
 * through itemAt. A touch that begins on an item sets tracking_, and its moves, end or cancel then
 * work on selectedItem_, a weak reference that does not keep a removed item alive.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerMouse.h"
#include "engine/EventMouse.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Touch.h"

std::shared_ptr<Menu> Menu::create() {
    return createWithItems({});
}

std::shared_ptr<Menu> Menu::createWithItems(const std::vector<MenuItemPtr>& items) {
    auto menu = std::make_shared<Menu>();
    for (const auto& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    menu->listen();
    return menu;
}

Menu::Menu() {
    const Size window = Director::instance().getWinSize();
    setAnchorPoint({0.5f, 0.5f});
    setPosition(window.width / 2, window.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void Menu::listen() {
    auto listener = forwardTouches(std::static_pointer_cast<Menu>(handle()), true, &Menu::touchBegan,
                                   &Menu::touchMoved, &Menu::touchEnded, &Menu::touchCancelled);
    EventDispatcher& events = Director::instance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(listener, this);
    events.addEventListenerWithSceneGraphPriority(
        forwardMouse(std::static_pointer_cast<Menu>(handle()), &Menu::pointerMoved, nullptr), this);
}

void Menu::pointerMoved(EventMouse* event) {
    MenuItem* item = nullptr;
    if (event->isHovering() && !event->isHoverTaken() && enabled_ && isVisibleWithAncestors()) {
        item = itemAt(event->getLocation());
    }
    if (item != nullptr) {
        event->takeHover();
    }
    // Called with null too, so the hover look goes when the pointer leaves the items or the menu
    // is disabled or hidden.
    hover_.show(item);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starts one padding short because the loop adds one after each item, the last included:
    // widths 40 and 60 with padding 10 give -10 + 50 + 70 = 110. The items' centres then land at
    // -35 and 25.
    float width = -padding;
    for (const auto& child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2;
    for (const auto& child : getChildren()) {
        const float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth / 2, 0);
        x += childWidth + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (const auto& child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (const auto& child : getChildren()) {
        const float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - childHeight / 2);
        y -= childHeight + padding;
    }
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Children come in drawing order, so going backwards meets the one drawn last, in front,
    // first.
    for (auto each = children.rbegin(); each != children.rend(); ++each) {
        auto* item = dynamic_cast<MenuItem*>(each->get());
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        const Size size = item->getContentSize();
        if (item->containsWorldPoint(Rect(0, 0, size.width, size.height), worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    // While one finger is tracked, a second one is refused.
    if (tracking_ || !enabled_ || !isVisibleWithAncestors()) {
        return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    selectedItem_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    MenuItem* item = itemAt(touch->getLocation());
    const auto current = selectedItem_.lock();
    // Also true when both are null, as when the finger slides over empty space.
    if (item == current.get()) {
        return;
    }
    if (current) {
        current->unselected();
    }
    selectedItem_.reset();
    if (item != nullptr) {
        selectedItem_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
        item->selected();
    }
}

void Menu::touchEnded(Touch*, Event*) {
    // All touch state is reset before the action runs, and the local pointer keeps the item alive
    // even if the action removes it.
    tracking_ = false;
    const auto item = selectedItem_.lock();
    selectedItem_.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::touchCancelled(Touch*, Event*) {
    tracking_ = false;
    if (const auto item = selectedItem_.lock()) {
        item->unselected();
    }
    selectedItem_.reset();
}
