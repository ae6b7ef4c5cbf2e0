#include <algorithm>
#include <cmath>

#include "app/LayoutUnit.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/EventMouse.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/MoveTo.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "engine/dialogs/MessageBoxes.h"
#include "map/MapScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int64_t kNanosPerMilli = 1'000'000;

// The first sprite button of the menus among `parent`'s children under the point.
MenuItem* itemUnder(const Node& parent, Vec2 worldPoint) {
    for (const auto& child : parent.getChildren()) {
        const auto* menu = dynamic_cast<const Menu*>(child.get());
        if (!menu) {
            continue;
        }
        for (const auto& each : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItemSprite*>(each.get());
            // A tab put away has no size and no look: nothing to press.
            const Size size = item ? item->getContentSize() : Size();
            if (item && size.width > 0 && size.height > 0 && item->isVisibleWithAncestors() &&
                item->containsWorldPoint(Rect(0, 0, size.width, size.height), worldPoint)) {
                return item;
            }
        }
    }
    return nullptr;
}

}  // namespace

MenuItem* MapScene::buttonAt(Vec2 worldPoint) const {
    MenuItem* item = nullptr;
    if (const Scene* scene = runningScene()) {
        item = itemUnder(*scene, worldPoint);
    }
    return item ? item : itemUnder(*this, worldPoint);
}

MenuItem* MapScene::GetItemWithinTouch(const Touch& touch) {
    MenuItem* item = buttonAt(touch.getLocation());
    if (item && popupOpen) {
        item->unselected();
        return nullptr;
    }
    return item;
}

bool MapScene::onTouchBegan(Touch* touch, Event*) {
    // A finger on a map still gliding from a flick holds it where it is.
    if (!popupOpen) {
        stopAllActions();
    }
    pressedItem = GetItemWithinTouch(*touch);
    touchStartPos = lastPos = getPosition();
    touchStartTime = lastMoveTime = now;
    if (popupOpen) {
        touchStartPos = {-1, -1};
        return false;
    }
    if (pressedItem && pressedItem->isEnabled()) {
        pressedItem->selected();
    }
    return true;
}

void MapScene::onTouchMoved(Touch* touch, Event*) {
    const Vec2 d = touch->getDelta();
    // A finger that travels is dragging the map, not pressing the button it started on.
    if (std::fabs(d.x) > 4 * u() || std::fabs(d.y) > 4 * u()) {
        if (pressedItem && pressedItem->isEnabled()) {
            pressedItem->unselected();
        }
        pressedItem = nullptr;
    }
    if (popupOpen) {
        return;
    }
    moveMapTo(getPositionY() + d.y);
    lastMoveTime = now;
    lastPos = getPosition();
}

void MapScene::onTouchEnded(Touch*, Event*) {
    if (pressedItem && pressedItem->isEnabled()) {
        MenuItem* pressed = pressedItem;
        pressedItem = nullptr;
        pressed->unselected();
        pressed->activate();
    } else if (pressedItem) {
        // A locked level answers a tap too: with what opens it.
        const auto locked = std::find(levelButtons.begin(), levelButtons.end(), pressedItem);
        pressedItem = nullptr;
        if (locked != levelButtons.end() && !popupOpen) {
            onLockedTap(**locked);
        }
    }
    if (popupOpen) {
        return;
    }
    const int64_t still = (now - lastMoveTime) / kNanosPerMilli;
    if (still > 100) {
        touchStartPos = getPosition();
    } else if (still > 50) {
        touchStartPos = lastPos;
    }
    scrollMap();
}

void MapScene::onTouchCancelled(Touch*, Event*) {
    Log::print("touch cancelled");
    if (pressedItem) {
        pressedItem->unselected();
        pressedItem = nullptr;
    }
}

void MapScene::onMouseMove(EventMouse* event) {
    // The map presses its buttons itself, so it shows their hover look itself too.
    MenuItem* item = nullptr;
    if (event->isHovering() && !event->isHoverTaken() && !popupOpen) {
        item = buttonAt(event->getLocation());
    }
    if (item) {
        event->takeHover();
    }
    buttonHover.show(item);
}

void MapScene::onMouseScroll(EventMouse* event) {
    if (popupOpen) {
        return;
    }
    event->stopPropagation();
    // The wheel takes the map from where it is, a glide from a flick included; positive steps
    // bring the higher levels, above, into view.
    stopAllActions();
    const float step = Director::instance().getWinSize().height * ScrollView::kWheelStepShare;
    moveMapTo(getPositionY() - event->getScrollSteps() * step);
}

void MapScene::moveMapTo(float y) {
    const Size window = Director::instance().getWinSize();
    const float kept = clampedY(y, window);
    GameData.mapScrollY = static_cast<int>((kept - window.height / 2) / getScale());
    setPositionY(kept);
}

void MapScene::scrollMap() {
    if (popupOpen) {
        return;
    }
    stopAllActions();
    const int64_t elapsed = (now - touchStartTime) / kNanosPerMilli;
    // Only a touch that lasted can be measured; the speed is in layout units per millisecond.
    if (elapsed <= 0) {
        return;
    }
    const float y = getPositionY();
    const float distance = static_cast<float>(static_cast<int>((touchStartPos.y - y) / u()));
    const float v = distance / static_cast<float>(elapsed) * 2.5f;
    const Size window = Director::instance().getWinSize();
    const float lowest = lowestY(window);
    float target = y;
    if (v > 4.5f) {
        target = lowest;
    } else if (v > 0.3f) {
        target = std::max(y - v * 3 * 40 * u(), lowest);
    } else if (v < -4.5f) {
        target = 0;
    } else if (v < -0.3f) {
        target = std::min(y - v * 3 * 40 * u(), 0.0f);
    }
    runAction(EaseOut::create(MoveTo::create(0.5f, {getPositionX(), target}), 1.0f));
}

float MapScene::lowestY(Size window) const {
    return static_cast<float>(static_cast<int>(window.height - static_cast<float>(mapHeight) * getScale()));
}

float MapScene::clampedY(float y, Size window) const {
    return std::max(std::min(y, 0.0f), lowestY(window));
}

float MapScene::scrolledY(Size window) const {
    const float centred = static_cast<float>(
        static_cast<int>(static_cast<float>(GameData.mapScrollY) * getScale() + window.height / 2));
    const float lowest = lowestY(window);
    return centred < lowest ? lowest : std::min(centred, 0.0f);
}

void MapScene::onKeyReleased(KeyCode key, Event*) {
    // Only the back key leaves the game, once the player says so; other keys are the desktop's own.
    if (key == KeyCode::Back) {
        Log::print("Back key on the map: asking whether to quit");
        MessageBoxEx("Quit Vialora?", "Vialora", "event_message_quit_yes", "event_message_quit_no");
    }
}

void MapScene::OnQuitYes() {
    Log::print("Back key on the map: the game ends");
    saveThread();
    Director::instance().end();
}
