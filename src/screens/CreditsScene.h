#pragma once

#include <memory>

#include "app/ScrolledMenuTouches.h"
#include "engine/Layer.h"
#include "platform/Geometry.h"

class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class LayerGradient;
class Scene;
class ScrollView;

/// The credits: a scrolling list of who made what under a fixed "Credits" header; a tap on a
/// row opens its web page, "Back" or the Back key returns to the settings.
class CreditsScene : public Layer {
public:
    enum Tag { kScrollView = 0, kBackMenu = 0, kBackdrop = 5 };

    static std::shared_ptr<Scene> scene();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void loadCredits();
    /// A row was tapped: its page opens in the browser.
    void onCredits(Node* sender);
    void onBack(Node* sender);

    ScrollView* getScrollView() const { return scrollView.get(); }
    Node* getContainer() const;

private:
    void layOut(Size screen);
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);

    std::shared_ptr<LayerColor> headerBar;
    std::shared_ptr<LayerGradient> headerFade;
    std::shared_ptr<LayerColor> container;
    std::shared_ptr<ScrollView> scrollView;
    std::shared_ptr<Label> titleShadow;
    std::shared_ptr<Label> title;
    std::shared_ptr<EventListenerTouchOneByOne> touchListener;
    ScrolledMenuTouches touches{4.0f};
    Size lastWinSize;
    float tileScale = 10.0f;
    size_t rowCount = 0;
};
