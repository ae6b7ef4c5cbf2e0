/*
 * Shows a panel over its owner with a scrolling list of rows to tick, a header, a close control
 * and an action button. setUp must come first, as it fixes the panel size from which everything
 * else is measured; buildList then creates the nodes, and update has layOut place them when the
 * window size changes. Touches on the list go through a listener of the layer's own to
 * ScrolledMenuTouches, and a clicked row flips its entry in selectedRows, which isTicked reads.
 * close takes the panel down and gives the owner its listeners back.
 */
#include "online/TickListLayer.h"
#include "app/LayoutUnit.h"

#include <algorithm>
#include <climits>

#include "app/LabelFit.h"
#include "app/PopupBackdrop.h"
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

// Puts the header and both button menus above the scroll view, which is added at 0.
constexpr int kFrontZ = 62;
constexpr Color3B kTitleColour{0, 50, 150};
constexpr Color3B kTextColour{50, 80, 130};
constexpr Color3B kRowPressed{215, 228, 245};
constexpr Color3B kSendGreen{0, 200, 0};
constexpr Color3B kSendPressed{0, 150, 0};
constexpr Color3B kCancelRed{230, 40, 30};
constexpr Color3B kCancelPressed{170, 30, 20};

// Measures in layout units.
constexpr float kHeaderHeight = 46;
constexpr float kFooterHeight = 72;
constexpr float kSideInset = 12;
constexpr float kRowHeight = 56;
// Distance from one row to the next. It must stay above kRowHeight or rows overlap; 62 - 56 leaves
// a gap of 6.
constexpr float kRowPitch = 62;
constexpr float kBoxSide = 32;
constexpr float kTextLeft = 54;
constexpr float kTextRight = 12;
constexpr float kButtonWidth = 120;
constexpr float kButtonHeight = 42;
constexpr float kButtonInset = 20;
constexpr float kCrossSide = 34;
// Of the window's shorter side that the board-sized panel takes.
constexpr float kWindowShare = 0.94f;

// A row's line in the bitmap font, cut to the room it has.
void addLine(Node& row, const std::string& text, Vec2 at, float scale, Color3B colour, float room) {
    auto label = rowLine(text, scale, colour, room);
    label->setPosition(at);
    row.addChild(label, 2);
}

// A panel button squeezed to the footer's measures.
MenuItemSpritePtr footerButton(const std::string& caption, Color3B normal, Color3B pressed,
                               MenuItem::Callback callback) {
    return SceneParts::panelButtonOfSize(caption, normal, pressed, {kButtonWidth * u(), kButtonHeight * u()},
                                         std::move(callback));
}

}  // namespace

TickListLayer::~TickListLayer() = default;

void TickListLayer::setUp(float width, float height, Layer* owner) {
    setColor(Color3B::black());
    setOpacity(0);
    setContentSize({width, height});
    // The owner is locked again at each use, so the panel does not keep it alive and copes with
    // its being gone. shared_from_this needs an owner already held by a shared_ptr.
    ownerLayer = owner ? owner->shared_from_this() : nullptr;
    touches = ScrolledMenuTouches(4 * u());
    const Size window = Director::instance().getWinSize();
    Log::print("Width = %f, Height = %f", static_cast<double>(window.width),
               static_cast<double>(window.height));
    addPanel();
    scheduleUpdate();
}

void TickListLayer::addPanel() {
    const Size panel = getContentSize();
    addChild(SceneParts::stretchedImage(GameData.getResourcePath("menu.png"), panel.width, panel.height), -1,
             kPanel);
}

Size TickListLayer::listSize() const {
    const Size panel = getContentSize();
    // With a panel of 344 by 400 units the list gets 344 - 24 = 320 by 400 - 118 = 282.
    return {panel.width - 2 * kSideInset * u(), panel.height - (kHeaderHeight + kFooterHeight) * u()};
}

void TickListLayer::buildList(const std::vector<Row>& rows, const Controls& controls) {
    Log::print("SetupList...");
    Log::print("%d", static_cast<int>(rows.size()));
    // Without a parent there is nothing to put the backdrop into and it is skipped, so the layer
    // has to be added to its parent before buildList to get one.
    if (getParent()) {
        PopupBackdrop::addUnder(*this);
    }
    addHeader(controls.header);
    const Size list = listSize();
    // One pitch for each row plus one more gap, so that the space above the first row returns
    // below the last: three rows take 3 * 62 + 6 = 192 units.
    const float rowsHeight = (kRowPitch * static_cast<float>(rows.size()) + kRowPitch - kRowHeight) * u();
    // Never lower than the view. Rows are placed downwards from this height, so a short list
    // starts at the top of the panel instead of its bottom.
    const float height = std::max(rowsHeight, list.height);
    container = LayerColor::create({0, 0, 0, 0}, list.width, height);
    scrollView = ScrollView::create(list, container);
    scrollView->setDirection(ScrollView::Direction::Vertical);
    scrollView->setBounceable(true);
    scrollView->setTouchEnabled(true);
    addChild(scrollView, 0, kScrollView);

    for (size_t i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // Row numbers start at 1. The entry has to be made here, because onClick ignores a number
        // it does not find.
        selectedRows[number] = false;
        // The row's middle, measured down from the top: 34 units for the first row (a gap of 6 and
        // half of 56), 96 for the second.
        const float rowY = height - (kRowPitch * static_cast<float>(i) + kRowPitch - kRowHeight / 2) * u();
        container->addChild(makeRow(rows[i], number, rowY));
    }
    addControls(controls);
}

void TickListLayer::addHeader(const std::string& text) {
    auto header = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), "");
    header->setColor(kTitleColour);
    const Size panel = getContentSize();
    // The cross's room is taken off on both sides although it sits on one, because the text is
    // centred and would otherwise run into it.
    setTextWithin(*header, text, panel.width - 2 * (kCrossSide + kSideInset) * u());
    header->setPosition(panel.width / 2, panel.height - kHeaderHeight * u() / 2);
    addChild(header, kFrontZ, kHeader);
}

void TickListLayer::addControls(const Controls& controls) {
    MenuItemSpritePtr closeButton;
    if (controls.cancelButton) {
        closeButton = footerButton("Cancel", kCancelRed, kCancelPressed, [this](Node*) { onCloseControl(); });
    } else {
        const std::string cross = GameData.getResourcePath("Buttons/close.png");
        const float side = kCrossSide * u();
        closeButton = MenuItemSprite::create(SceneParts::stretchedImage(cross, side, side),
                                             SceneParts::stretchedImage(cross, side, side), nullptr,
                                             [this](Node*) { onCloseControl(); });
        closeButton->getSelectedImage()->setColor(kRowPressed);
    }
    // layOut and touchBegan find the menus and their buttons again by these tags.
    closeButton->setTag(kCloseButton);
    addChild(Menu::create(closeButton), kFrontZ, kCloseMenu);
    auto action = footerButton(controls.actionLabel, kSendGreen, kSendPressed, [this](Node*) { onAction(); });
    action->setTag(kActionButton);
    addChild(Menu::create(action), kFrontZ, kActionMenu);
    cancelButtonAtLeft = controls.cancelButton;
}

std::shared_ptr<Node> TickListLayer::makeRow(const Row& row, int number, float rowY) {
    const float width = listSize().width;
    const float height = kRowHeight * u();
    const std::string image = GameData.getResourcePath("Social/row.png");
    auto pressed = SceneParts::stretchedImage(image, width, height);
    pressed->setColor(kRowPressed);
    auto item = MenuItemSprite::create(SceneParts::stretchedImage(image, width, height), pressed, nullptr,
                                       [this](Node* sender) { onClick(sender); });
    // The tag carries the row number to onClick, where it is the key into selectedRows.
    item->setTag(number);
    const float middle = height / 2;
    const float box = kBoxSide * u();
    auto empty = SceneParts::stretchedImage(GameData.getResourcePath("Social/tick_box.png"), box, box);
    auto ticked =
        SceneParts::stretchedImage(GameData.getResourcePath("Social/tick_box_ticked.png"), box, box);
    for (auto* boxImage : {empty.get(), ticked.get()}) {
        // Centres the box in the strip left of the text: (54 - 32) / 2 = 11 units in, and 28 - 16
        // = 12 units up.
        boxImage->setPosition((kTextLeft * u() - box) / 2, middle - box / 2);
    }
    // The ticked image lies over the empty one, so onClick only has to show or hide it; the empty
    // box stays visible throughout.
    ticked->setVisible(false);
    item->addChild(empty, 1);
    item->addChild(ticked, 3, kTick);
    const float room = width - (kTextLeft + kTextRight) * u();
    addLine(*item, row.title, {kTextLeft * u(), middle + 10 * u()}, 1.0f, kTitleColour, room);
    addLine(*item, row.text, {kTextLeft * u(), middle - 12 * u()}, 0.6f, kTextColour, room);

    auto menu = Menu::create(item);
    menu->setPosition(width / 2, rowY);
    // The layer presses rows itself, so that a drag scrolls instead.
    menu->setEnabled(false);
    return menu;
}

void TickListLayer::onEnter() {
    LayerColor::onEnter();
    auto& dispatcher = Director::instance().getEventDispatcher();
    // The matching resume is in close, not in onExit, so a panel with an owner has to be taken
    // down through close for the owner to react to touches again.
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
    // This listener was registered by priority and not for a node, so it is taken out by hand.
    // Each onEnter makes a new one.
    if (touchListener) {
        Director::instance().getEventDispatcher().removeEventListener(touchListener);
        touchListener.reset();
    }
    LayerColor::onExit();
}

// Claims the touch; together with setSwallowsTouches(true) this is what stops it at the panel.
bool TickListLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void TickListLayer::update(float) {
    const Size window = Director::instance().getWinSize();
    // The comparison also protects the scroll position: layOut moves the list back to its top, so
    // running it every frame would undo any scrolling. buildList does not call layOut itself, so
    // nodes added after this size was handled wait for the next change.
    if (window.width != lastWinSize.width || window.height != lastWinSize.height) {
        lastWinSize = window;
        layOut(window);
    }
}

void TickListLayer::layOut(Size screen) {
    const Size panel = getContentSize();
    const float board = SceneParts::boardSide();
    // The board-sized list fills the window's shorter side as the board fills it at launch.
    const float around = SceneParts::roomAroundBoard({}, false).width;
    // A little smaller than that, so the window's dimmed edge shows all round it.
    const float scale = around > 0 ? kWindowShare * std::min(screen.width, screen.height) / around : 1.0f;
    setAnchorPoint({0, 0});
    setScale(scale);
    // With the anchor in the lower left corner, this centres a square of the board's side, so the
    // panel is centred only if its content size equals that side.
    setPosition(screen.width / 2 - scale * board / 2, screen.height / 2 - scale * board / 2);
    if (scrollView) {
        scrollView->setPosition(kSideInset * u(), kFooterHeight * u());
        // Shows the top of the list: a view of 282 and a container of 400 give an offset of -118,
        // and a container no higher than the view gives 0.
        scrollView->setContentOffset({0, listSize().height - container->getContentSize().height});
    }
    // Both buttons lie in the footer below the list; the cross sits in the header's corner.
    const float inset = kButtonInset * u();
    const float footerMiddle = kFooterHeight * u() / 2;
    if (Node* close = getChildByTag(kCloseMenu)) {
        const Node* button = close->getChildByTag(kCloseButton);
        // The content size leaves out the node's own scale, so the scale is multiplied in to get
        // the size as drawn.
        const Size size{button->getContentSize().width * button->getScaleX(),
                        button->getContentSize().height * button->getScaleY()};
        // The position is the button's middle, hence the half width: a Cancel button 120 units
        // wide sits at 20 + 60 = 80 from the left and 36 up.
        close->setPosition(cancelButtonAtLeft ? Vec2(inset + size.width / 2, footerMiddle)
                                              : Vec2(panel.width - kSideInset * u() - size.width / 2,
                                                     panel.height - kHeaderHeight * u() / 2));
    }
    if (Node* action = getChildByTag(kActionMenu)) {
        const Node* button = action->getChildByTag(kActionButton);
        const float width = button->getContentSize().width * button->getScaleX();
        action->setPosition(panel.width - inset - width / 2, footerMiddle);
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
    // Uses find rather than operator[], so asking about an unknown row answers false without
    // adding an entry.
    const auto found = selectedRows.find(row);
    return found != selectedRows.end() && found->second;
}

void TickListLayer::close() {
    if (closed) {
        return;
    }
    // Set before onClose runs, so a callback that calls close again returns at once.
    closed = true;
    // Kept alive until the end of this call: the callbacks below may hold the last reference.
    const auto self = shared_from_this();
    // Runs before the children are removed and while the owner's listeners are still paused; the
    // ticks can still be asked for with isTicked.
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
    // Before buildList there is no list to touch, and after close its nodes are gone, so the touch
    // is declined.
    if (!scrollView || closed) {
        return false;
    }
    // A touch on a button presses only the button.
    for (const int tag : {kCloseMenu, kActionMenu}) {
        // Returning before touches.began keeps a touch on a button from also starting a row press
        // or a scroll underneath it.
        const auto* menu = static_cast<const Menu*>(getChildByTag(tag));
        if (menu && menu->itemAt(touch->getLocation())) {
            return true;
        }
    }
    // The panel is scaled, so the area is taken from two converted corners and not from the view
    // size: at scale 1.88 a view 320 wide covers 601.6 in world coordinates, if nothing above it
    // is scaled.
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
