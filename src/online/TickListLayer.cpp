#include "online/TickListLayer.h"

#include <algorithm>
#include <climits>

#include "app/SceneParts.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Touch.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int kFrontZ = 62;
constexpr Color3B kShadowColour{70, 40, 10};

float u() {
    return GameData.layoutScale;
}

// A white label with its shadow one unit to the left and below.
void addShadowedText(Node& row, const std::string& text, Vec2 at, float scale, float shadowScale) {
    const std::string font = GameData.GetFontPath(FONT_SIZE_1);
    auto shadow = Label::createWithBMFont(font, text);
    shadow->setAnchorPoint({0, 0.5f});
    shadow->setColor(kShadowColour);
    shadow->setOpacity(200);
    shadow->setScale(scale * shadowScale);
    shadow->setPosition(at + Vec2(-u(), -u()));
    row.addChild(shadow, 1);
    auto label = Label::createWithBMFont(font, text);
    label->setAnchorPoint({0, 0.5f});
    label->setScale(scale);
    label->setPosition(at);
    row.addChild(label, 2);
}

}  // namespace

TickListLayer::~TickListLayer() = default;

void TickListLayer::setUp(Color4B colour, float width, float height, Layer* owner) {
    setColor(Color3B(colour.r, colour.g, colour.b));
    setOpacity(colour.a);
    setContentSize({width, height});
    ownerLayer = owner ? owner->shared_from_this() : nullptr;
    tileScale = SceneParts::sceneTileScale();
    touches = ScrolledMenuTouches(4 * u());
    const Size window = Director::instance().getWinSize();
    Log::print("Width = %f, Height = %f", static_cast<double>(window.width),
               static_cast<double>(window.height));
    addFrame();
    scheduleUpdate();
}

void TickListLayer::addFrame() {
    addChild(LayerColor::create({0, 0, 0, 255}), -1, kBackdrop);
    addChild(LayerColor::create({0, 0, 0, 255}), kFrontZ - 1, kTopBand);
    addChild(LayerColor::create({0, 0, 0, 255}), kFrontZ - 1, kBottomBand);
}

float TickListLayer::listHeight() const {
    return getContentSize().height - headerHeight;
}

void TickListLayer::buildList(const std::vector<Row>& rows, const Controls& controls) {
    const Size panel = getContentSize();
    Log::print("SetupList...");
    Log::print("%d", static_cast<int>(rows.size()));
    if (!controls.header.empty()) {
        headerHeight = 50 * u();
        auto header = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), controls.header);
        header->setPosition(panel.width / 2, panel.height - headerHeight / 2);
        addChild(header, kFrontZ, kHeader);
    }
    const float rowsHeight = (80 * static_cast<float>(rows.size()) - 20) * u();
    const float height = std::max(rowsHeight, listHeight());
    container = LayerColor::create({0, 0, 0, 0}, panel.width, height);
    scrollView = ScrollView::create({panel.width, listHeight()}, container);
    scrollView->setDirection(ScrollView::Direction::Vertical);
    scrollView->setBounceable(true);
    scrollView->setTouchEnabled(true);
    addChild(scrollView, 0, kScrollView);

    for (size_t i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        selectedRows[number] = false;
        container->addChild(makeRow(rows[i], number, height - (80 * static_cast<float>(i) + 30) * u()));
    }

    auto closeButton = SceneParts::bubbleButton(controls.cancelButton ? 0.26f : 0.21f, 0.21f, tileScale,
                                                [this](Node*) { onCloseControl(); });
    if (controls.cancelButton) {
        SceneParts::addBubbleCaption(*closeButton, "Cancel", tileScale, 0.5f);
    } else if (auto cross = Sprite::create(GameData.getResourcePath("Buttons/close.png"))) {
        cross->setScale(0.75f);
        cross->setPosition(closeButton->getContentSize().width / 2, closeButton->getContentSize().height / 2);
        closeButton->addChild(cross, 2);
    }
    auto closeMenu = Menu::create(closeButton);
    closeButton->setTag(kCloseButton);
    addChild(closeMenu, kFrontZ, kCloseMenu);

    auto action = SceneParts::bubbleButton(0.21f, 0.21f, tileScale, [this](Node*) { onAction(); });
    SceneParts::addBubbleCaption(*action, controls.actionLabel, tileScale, 0.5f);
    auto actionMenu = Menu::create(action);
    action->setTag(kActionButton);
    addChild(actionMenu, kFrontZ, kActionMenu);
    cancelButtonAtLeft = controls.cancelButton;
}

std::shared_ptr<Node> TickListLayer::makeRow(const Row& row, int number, float rowY) {
    const Size panel = getContentSize();
    const float width = panel.width - 10;
    const float height = 60 * u();
    auto item = MenuItemSprite::create(SceneParts::blankRectangle(width, height, {0, 0, 255}),
                                       SceneParts::blankRectangle(width, height, {0, 0, 255}), nullptr,
                                       [this](Node* sender) { onClick(sender); });
    item->setTag(number);
    const float middle = height / 2;
    auto box = SceneParts::blankRectangle(50, 50, {255, 255, 255});
    box->setPosition(20 * u(), middle);
    box->setAnchorPoint({0.5f, 0.5f});
    item->addChild(box, 1);
    if (auto tick = Sprite::create(GameData.getResourcePath("check.png"))) {
        tick->setPosition(25 * u(), middle + 5 * u());
        tick->setScale(0.7f);
        tick->setVisible(false);
        item->addChild(tick, 3, kTick);
    }
    addShadowedText(*item, row.title, {45 * u(), 45 * u()}, 1.0f, 1.025f);
    addShadowedText(*item, row.text, {45 * u(), 20 * u()}, 0.6f, 1.0f);

    auto menu = Menu::create(item);
    menu->setPosition(panel.width / 2, rowY);
    // The layer presses rows itself, so that a drag scrolls instead.
    menu->setEnabled(false);
    return menu;
}

void TickListLayer::onEnter() {
    LayerColor::onEnter();
    auto& dispatcher = Director::instance().getEventDispatcher();
    if (auto owner = ownerLayer.lock()) {
        dispatcher.pauseEventListenersForTarget(owner.get(), true);
    }
    // Ahead of every other listener, so a touch on the list never reaches the screen below.
    touchListener = forwardTouches(std::static_pointer_cast<TickListLayer>(shared_from_this()), false,
                                   &TickListLayer::touchBegan, &TickListLayer::touchMoved,
                                   &TickListLayer::touchEnded, &TickListLayer::touchCancelled);
    dispatcher.addEventListenerWithFixedPriority(touchListener, INT_MIN + 1);
    // Touches on the panel's buttons and list stop here, before the screen below sees them.
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void TickListLayer::onExit() {
    if (touchListener) {
        Director::instance().getEventDispatcher().removeEventListener(touchListener);
        touchListener.reset();
    }
    LayerColor::onExit();
}

bool TickListLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void TickListLayer::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWinSize.width || window.height != lastWinSize.height) {
        lastWinSize = window;
        layOut(window);
    }
}

void TickListLayer::layOut(Size screen) {
    const Size panel = getContentSize();
    const float board = SceneParts::boardSide();
    // The board-sized list fills the window's shorter side as the board fills it at launch;
    // below, `window` is the screen in the list's own units.
    const float around = SceneParts::roomAroundBoard({}, false).width;
    const float scale = around > 0 ? std::min(screen.width, screen.height) / around : 1.0f;
    setAnchorPoint({0, 0});
    setScale(scale);
    setPosition(screen.width / 2 - scale * board / 2, screen.height / 2 - scale * board / 2);
    const Size window{screen.width / scale, screen.height / scale};

    auto* backdrop = static_cast<LayerColor*>(getChildByTag(kBackdrop));
    backdrop->setContentSize({2 * window.width, 2 * window.height});
    backdrop->setPosition(panel.width / 2 - window.width, panel.height / 2 - window.height);
    const float band = (std::max(window.width, window.height) - panel.height) / 2;
    for (const int tag : {kTopBand, kBottomBand}) {
        auto* layer = static_cast<LayerColor*>(getChildByTag(tag));
        layer->setContentSize({window.width, band});
        layer->setPosition(panel.width / 2 - window.width / 2, tag == kTopBand ? panel.height : -band);
    }
    if (scrollView) {
        scrollView->setPosition(0, 0);
        scrollView->setContentOffset({0, listHeight() - container->getContentSize().height});
    }
    const float inset = 5 * u();
    if (Node* close = getChildByTag(kCloseMenu)) {
        const Size size = close->getChildByTag(kCloseButton)->getContentSize();
        close->setPosition(cancelButtonAtLeft ? Vec2(size.width / 2 + inset, size.height / 2 + inset)
                                              : Vec2(panel.width - size.width / 2 - inset,
                                                     panel.height - headerHeight - size.height / 2 - inset));
    }
    if (Node* action = getChildByTag(kActionMenu)) {
        const Size size = action->getChildByTag(kActionButton)->getContentSize();
        action->setPosition(panel.width - size.width / 2 - inset, size.height / 2 + inset);
    }
}

void TickListLayer::onClick(Node* sender) {
    const int row = sender->getTag();
    Log::print("onClick...%d", row);
    const auto found = selectedRows.find(row);
    if (found == selectedRows.end()) {
        return;
    }
    found->second = !found->second;
    if (Node* tick = sender->getChildByTag(kTick)) {
        tick->setVisible(found->second);
    }
}

bool TickListLayer::isTicked(int row) const {
    const auto found = selectedRows.find(row);
    return found != selectedRows.end() && found->second;
}

void TickListLayer::close() {
    if (closed) {
        return;
    }
    closed = true;
    // Kept alive until the end of this call: the callbacks below may hold the last reference.
    const auto self = shared_from_this();
    if (onClose) {
        onClose();
    }
    if (auto owner = ownerLayer.lock()) {
        Director::instance().getEventDispatcher().resumeEventListenersForTarget(owner.get(), true);
    }
    removeAllChildren();
    removeFromParent();
}

bool TickListLayer::touchBegan(Touch* touch, Event*) {
    if (!scrollView || closed) {
        return false;
    }
    // The buttons lie over the list; a touch on one presses only the button.
    for (const int tag : {kCloseMenu, kActionMenu}) {
        const auto* menu = static_cast<const Menu*>(getChildByTag(tag));
        if (menu && menu->itemAt(touch->getLocation())) {
            return true;
        }
    }
    const Vec2 corner = scrollView->convertToWorldSpace({0, 0});
    const Vec2 farCorner =
        scrollView->convertToWorldSpace({scrollView->getViewSize().width, scrollView->getViewSize().height});
    touches.began(*container, Rect(corner, {farCorner.x - corner.x, farCorner.y - corner.y}),
                  touch->getLocation());
    return true;
}

void TickListLayer::touchMoved(Touch* touch, Event*) {
    touches.moved(touch->getLocation());
}

void TickListLayer::touchEnded(Touch*, Event*) {
    touches.ended();
}

void TickListLayer::touchCancelled(Touch*, Event*) {
    touches.cancelled();
}
