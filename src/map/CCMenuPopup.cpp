#include "map/CCMenuPopup.h"

#include <algorithm>
#include <vector>

#include "app/PopupBackdrop.h"
#include "app/SceneParts.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileSource.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/TextureSource.h"
#include "engine/Touch.h"
#include "map/CCMenuPopupOwner.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int kPopupZ = 1000;
constexpr float kGrowSeconds = 0.35f;
constexpr float kGlowStepSeconds = 1.5f;
constexpr int kWobbleSteps = 9;
// The most of the window's width and of its height the panel takes.
constexpr float kWidthShare = 0.97f;
constexpr float kHeightShare = 0.88f;

}  // namespace

std::shared_ptr<CCMenuPopup> CCMenuPopup::create(int kind, Node* parent, CCMenuPopupOwner* owner) {
    if (!parent) {
        Log::print("CCMenuPopup: no scene to open kind %d over", kind);
        return nullptr;
    }
    auto popup = std::make_shared<CCMenuPopup>();
    return popup->initPopup(kind, *parent, owner) ? popup : nullptr;
}

bool CCMenuPopup::initPopup(int popupKind, Node& parent, CCMenuPopupOwner* popupOwner) {
    TextureSource* textures = Director::instance().getTextureSource();
    const std::string image = GameData.getResourcePath("menu.png");
    auto texture = textures ? textures->loadTexture(image) : nullptr;
    if (!texture) {
        Log::print("CCMenuPopup: %s is missing; kind %d not shown", image.c_str(), popupKind);
        return false;
    }
    setTexture(std::move(texture));
    setImageFile(image);
    const Size area = parent.getContentSize();
    setPosition(area.width / 2, area.height / 2);
    parent.addChild(handle(), kPopupZ);
    PopupBackdrop::addUnder(*this);
    kind = popupKind;
    owner = popupOwner;
    if (auto* node = dynamic_cast<Node*>(popupOwner)) {
        ownerIsNode = true;
        ownerNode = node->weak_from_this();
    }
    holdOwnerTouches();

    auto glow = Sprite::create(image);
    if (glow) {
        glow->setOpacity(150);
        glow->setAnchorPoint({0, 0});
        glow->setColor(SceneParts::firstGlowTint());
    }
    listenToTouches();
    loadXML();
    if (kind == kLevelStart || kind == kLevelResult) {
        addStars();
    }
    addLabel();
    startGlow(glow);

    targetScale = fittedScale(Director::instance().getViewSize());
    runAction(Sequence::create(ScaleTo::create(kGrowSeconds, targetScale),
                               CallFunc::create([this] { startBubbleActions(); })));

    switch (kind) {
        case kLevelStart:
            addStartMenu();
            break;
        case kLevelResult:
            addRetryNextMenu();
            break;
        case kQuitLevel:
        case kRestartLevel:
            addQuitRestartMenu();
            break;
        case kUseShuffle:
        case kUseUndo:
            addConfirmPowerUpMenu();
            break;
        case kUndoLocked:
        case kShuffleLocked:
            addLockedPowerUpMenu();
            break;
        case kUndoUnlocked:
        case kShuffleUnlocked:
            addUnLockedPowerUpMenu();
            break;
        default:
            Log::print("CCMenuPopup: kind %d has no buttons", kind);
            break;
    }
    addCloseMenu();

    setScale(targetScale * 0.1f);
    scheduleUpdate();
    return true;
}

CCMenuPopupOwner* CCMenuPopup::liveOwner() const {
    // An owner that is a node may have gone with its scene; one that is not is trusted to live.
    return ownerIsNode && ownerNode.expired() ? nullptr : owner;
}

void CCMenuPopup::holdOwnerTouches() {
    if (CCMenuPopupOwner* target = liveOwner()) {
        ownerTouchesHeld = true;
        target->pauseTouchHandling();
    }
}

void CCMenuPopup::releaseOwnerTouches() {
    if (!ownerTouchesHeld) {
        return;
    }
    ownerTouchesHeld = false;
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->resumeTouchHandling();
    }
}

void CCMenuPopup::listenToTouches() {
    auto listener = forwardTouches(std::static_pointer_cast<CCMenuPopup>(handle()), true,
                                   &CCMenuPopup::touchBegan, nullptr, nullptr, nullptr);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// A finger on the panel stays with it, so nothing beneath (the pause panel's buttons, the map's
// level buttons) answers through it; fingers beside it go on to what they touch.
bool CCMenuPopup::touchBegan(Touch* touch, Event*) {
    if (popped) {
        return false;
    }
    const Size size = getContentSize();
    const bool inside = containsWorldPoint(Rect(0, 0, size.width, size.height), touch->getLocation());
    // A tap on the result ends its count at once.
    if (inside && tally) {
        tally->finish();
        showTally();
    }
    return inside;
}

void CCMenuPopup::update(float dt) {
    if (tally && !tally->isFinished()) {
        tally->advance(dt);
        showTally();
    }
    const Size window = Director::instance().getViewSize();
    if (window == lastWindowSize) {
        return;
    }
    const bool resized = lastWindowSize.width > 0;
    lastWindowSize = window;
    setPosition(window.width / 2, window.height / 2);
    if (resized && !popped) {
        // A popup that has grown wobbles about its size: it starts again about the new one.
        targetScale = fittedScale(window);
        if (wobbling) {
            setScale(targetScale);
            startBubbleActions();
        }
    }
}

// Upright the window's width sets the panel's width; on its side the panel grows until its
// height takes most of the window's, leaving room for the close button over its corner, so
// that its goals and counts read as large as upright.
float CCMenuPopup::fittedScale(Size window) const {
    const Size panel = getContentSize();
    if (panel.width <= 0 || panel.height <= 0) {
        return 1.0f;
    }
    return std::min(window.width * kWidthShare / panel.width, window.height * kHeightShare / panel.height);
}

void CCMenuPopup::startGlow(const std::shared_ptr<Sprite>& glow) {
    if (!glow) {
        return;
    }
    glow->runAction(SceneParts::glowTintCycle(kGlowStepSeconds, 2));
    glowSprite = glow.get();
    addChild(glow, -1);
}

// The waiting wobble: nine uneven squeezes and nine uneven leans, side by side, forever.
void CCMenuPopup::startBubbleActions() {
    stopAllActions();
    wobbling = true;
    RandomSource& random = GameData.decorationRandom;
    const float s = targetScale;
    std::vector<FiniteTimeActionPtr> squeezes;
    std::vector<FiniteTimeActionPtr> leans;
    for (int step = 0; step < kWobbleSteps; ++step) {
        const float a = static_cast<float>(random.below(3) + 3);
        const float b = static_cast<float>(random.below(3) + 3);
        const float c = static_cast<float>(random.below(4) + 8);
        const float d = 0.014f * c + 0.2f * (a + b);
        squeezes.push_back(ScaleTo::create(d, s + 0.004f * a, s - 0.004f * b));
        squeezes.push_back(ScaleTo::create(d, s - 0.004f * a, s + 0.004f * b));
        leans.push_back(SkewTo::create(0.1f * (c + 2), -0.1f * (a + 7), -0.1f * (b + 7)));
        leans.push_back(SkewTo::create(0.1f * (c + 1), 0.1f * (a + 7), 0.1f * (b + 7)));
    }
    auto pair = Spawn::create(Sequence::create(squeezes), Sequence::create(leans));
    runAction(RepeatForever::create(Repeat::create(pair, 2)));
}
