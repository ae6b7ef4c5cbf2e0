/*
 * Runs a bubble from its creation to the choice of what follows it. Setup hangs the bubble on the
 * board layer, or on the scene for a failure, fills it and starts its wobble. The wobble's end, a
 * tap or a button then leads to pop, which queues the closing steps defined here, such as endLevel
 * or cleanUpSprites. The flags popped_, continued_ and failureTokenCharged_ keep these ways out
 * from interfering: they decide whether a press still counts, whether the map follows and whether
 * a token is still owed.
 */
#include "level/CCBubblePopup.h"

#include <vector>

#include "app/PopupBackdrop.h"
#include "app/SceneParts.h"
#include "app/SceneTable.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Menu.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/TextureSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/CCBubblePopupScene.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

constexpr int kBubbleZ = 1000;
constexpr uint8_t kGrowingOpacity = 205;
// The failure bubble waits for a choice over a dimmed window, drawn opaque.
constexpr uint8_t kFailureOpacity = 255;
constexpr uint8_t kTouchedOpacity = 200;
constexpr float kJellyStepSeconds = 0.8f;
constexpr int kFailureJellySteps = 9;
constexpr int kJellySteps = 2;
constexpr float kHaloTintSeconds = 1.5f;
constexpr int kShuffleUnlockLevel = 10;
constexpr int kUndoUnlockLevel = 20;

}  // namespace

std::shared_ptr<CCBubblePopup> CCBubblePopup::create(int kind, float, Node* boardLayer, int goalKinds) {
    if (!boardLayer) {
        Log::print("CCBubblePopup: no board layer to float over");
        return nullptr;
    }
    // The bubble needs a shared owner before initBubble runs, because setup passes handle() to the
    // parent and to the touch listener.
    auto bubble = std::make_shared<CCBubblePopup>();
    return bubble->initBubble(kind, *boardLayer, goalKinds) ? bubble : nullptr;
}

bool CCBubblePopup::initBubble(int kind, Node& boardLayer, int goalKinds) {
    // The failure waits for a choice on the popup panel, as every question does; the others are
    // bubbles that burst by themselves.
    const char* imageName = kind == kFailed ? "menu.png" : "popup.png";
    TextureSource* textures = Director::instance().getTextureSource();
    auto image = textures ? textures->loadTexture(GameData.getResourcePath(imageName)) : nullptr;
    if (!image) {
        Log::print("CCBubblePopup: %s is missing", imageName);
        return false;
    }
    setTexture(std::move(image));
    // Held weakly, since a failure bubble hangs on the scene and may outlast the board layer.
    // Users lock it first and do nothing when it is gone.
    boardLayer_ = boardLayer.weak_from_this();
    const Size board = boardLayer.getContentSize();
    // The failure waits over the whole window, the level's display too, as the result popup
    // does: it lies on the running scene, over the board's centre and as wide as the board.
    Node* host = kind == kFailed ? windowLayer(boardLayer) : &boardLayer;
    const auto inHost = [&](Vec2 point) {
        return host->convertToNodeSpace(boardLayer.convertToWorldSpace(point));
    };
    // Subtracting two converted points cancels the board's offset and keeps its scale: a board 320
    // wide, drawn at double size in the host, gives 640. When the board layer is itself the host,
    // this is simply its width.
    const float hostWidth = inHost({board.width, 0}).x - inHost({0, 0}).x;
    // Must come before centreOverBoard, which takes the host from getParent() and does nothing
    // without one.
    host->addChild(handle(), kBubbleZ);
    centreOverBoard();
    if (host != &boardLayer) {
        scheduleUpdate();
    }
    // Set before the contents are built, because addLabel and startJellyWobble choose by kind_ and
    // the goal line reads goalKinds_.
    kind_ = kind;
    goalKinds_ = goalKinds;

    addHalo(imageName);
    listenToTouches();
    if (kind_ == kGoals) {
        addGoals();
    }
    addLabel(*this);
    // Must be known before startJellyWobble, whose steps scale around it. A host width of 640 over
    // an image 800 wide gives 0.8; the bubble starts at 0.08 and the first wobble step grows it to
    // about full size.
    scaleToFill_ = hostWidth / getContentSize().width;
    setScale(scaleToFill_ / 10);
    setOpacity(kind_ == kFailed ? kFailureOpacity : kGrowingOpacity);
    startJellyWobble();
    if (kind_ == kFailed) {
        addFailureButtons();
        dimWindow();
    }
    return true;
}

// Off the board layer the bubble follows the board as the window changes its size.
void CCBubblePopup::update(float) {
    centreOverBoard();
}

void CCBubblePopup::centreOverBoard() {
    const std::shared_ptr<Node> boardLayer = boardLayer_.lock();
    Node* host = getParent();
    if (boardLayer && host) {
        const Size board = boardLayer->getContentSize();
        setPosition(
            host->convertToNodeSpace(boardLayer->convertToWorldSpace({board.width / 2, board.height / 2})));
    }
}

// The board layer's level lies on the running scene; a board layer alone is its own host.
Node* CCBubblePopup::windowLayer(Node& boardLayer) {
    Node* level = boardLayer.getParent();
    Node* scene = level ? level->getParent() : nullptr;
    return scene ? scene : &boardLayer;
}

// Null when the board layer is gone or its parent is not a level scene, so each caller needs a way
// to go on without it.
CCBubblePopupScene* CCBubblePopup::levelScene() const {
    const std::shared_ptr<Node> boardLayer = boardLayer_.lock();
    auto* scene = boardLayer ? dynamic_cast<CCBubblePopupScene*>(boardLayer->getParent()) : nullptr;
    if (!scene) {
        Log::print("CCBubblePopup: the board layer is not in a level scene; step skipped");
    }
    return scene;
}

void CCBubblePopup::addHalo(const char* imageName) {
    auto halo = Sprite::create(GameData.getResourcePath(imageName));
    if (!halo) {
        return;
    }
    // Anchored at its corner, the halo lies exactly under the bubble's image.
    halo->setAnchorPoint({0, 0});
    halo->setOpacity(210);
    halo->setColor(SceneParts::firstGlowTint());
    halo->runAction(SceneParts::glowTintCycle(kHaloTintSeconds, 1));
    // A plain pointer to a child this bubble owns. The burst uses it to pass over the halo among
    // the contents and fade it last, together with the bubble.
    halo_ = halo.get();
    addChild(halo, -1);
}

// The backdrop lies just under the bubble and reaches over the whole window.
void CCBubblePopup::dimWindow() {
    PopupBackdrop::addUnder(*this);
}

void CCBubblePopup::undimWindow() {
    // The backdrop is a sibling of the bubble, not a child, so fading or emptying the bubble would
    // leave the window dark. Bubbles that never dimmed the window have nothing to remove here.
    if (Node* parent = getParent()) {
        parent->removeChildByTag(PopupBackdrop::kTag);
    }
}

void CCBubblePopup::listenToTouches() {
    auto listener = forwardTouches(std::static_pointer_cast<CCBubblePopup>(handle()), true,
                                   &CCBubblePopup::touchBegan, nullptr, &CCBubblePopup::touchEnded, nullptr);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool CCBubblePopup::touchBegan(Touch*, Event*) {
    // Once bursting, the bubble no longer claims touches. A waiting failure bubble still claims
    // them, though touchEnded ignores them, so tapping it does not burst it.
    if (popped_) {
        return false;
    }
    if (kind_ != kFailed) {
        setOpacity(255);
    }
    return true;
}

void CCBubblePopup::touchEnded(Touch*, Event*) {
    if (popped_ || kind_ == kFailed) {
        return;
    }
    setOpacity(kTouchedOpacity);
    pop(this);
}

// One wobble of the jelly: stretched a little one way around the full size, skewed and back.
std::shared_ptr<FiniteTimeAction> CCBubblePopup::jellyStep(float seconds) const {
    RandomSource& random = GameData.decorationRandom;
    // With a full scale of 0.8 and a stretch of 0.05, a wide step ends at 0.84 by 0.76 and a tall
    // one at 0.76 by 0.84. The skew takes half the time out and half back, so both parts end
    // together and each step finishes upright.
    const float stretch = random.between(0.02f, 0.06f);
    const bool wide = random.below(2) == 0;
    const float sx = scaleToFill_ * (wide ? 1 + stretch : 1 - stretch);
    const float sy = scaleToFill_ * (wide ? 1 - stretch : 1 + stretch);
    const float skew = random.between(-2.5f, 2.5f);
    return Spawn::create(
        ScaleTo::create(seconds, sx, sy),
        Sequence::create(SkewTo::create(seconds / 2, skew, -skew), SkewTo::create(seconds / 2, 0, 0)));
}

void CCBubblePopup::startJellyWobble() {
    std::vector<FiniteTimeActionPtr> steps;
    if (kind_ == kFailed) {
        // The nine steps are drawn at random once and then repeated as a loop of 7.2 seconds. No
        // pop is queued after them, so this bubble waits for its buttons.
        for (int step = 0; step < kFailureJellySteps; ++step) {
            steps.push_back(jellyStep(kJellyStepSeconds));
        }
        runAction(RepeatForever::create(Sequence::create(steps)));
        return;
    }
    if (kind_ == kShuffling) {
        if (CCBubblePopupScene* scene = levelScene()) {
            scene->DisableShuffleButton();
        }
        // The shuffling notice gets one step of 0.4 seconds before it bursts; the goals and
        // completed bubbles get two of 0.8, so 1.6 in all.
        steps.push_back(jellyStep(kJellyStepSeconds / 2));
    } else {
        for (int step = 0; step < kJellySteps; ++step) {
            steps.push_back(jellyStep(kJellyStepSeconds));
        }
    }
    // The action runs on this bubble, and pop stops all its actions, so an earlier tap also
    // cancels this pending call.
    steps.push_back(CallFunc::create([this] { pop(this); }));
    runAction(Sequence::create(steps));
}

void CCBubblePopup::chargeFailureToken() {
    if (failureTokenCharged_) {
        return;
    }
    // Marked before charging, so a retry and a later burst cannot both take a token. Without a
    // level scene the token is taken from the game data directly.
    failureTokenCharged_ = true;
    if (CCBubblePopupScene* scene = levelScene()) {
        scene->chargeFailureToken();
    } else {
        GameData.LoseToken();
    }
}

void CCBubblePopup::disableButtons() {
    for (int tag : {kButtonMenuTag, kCloseMenuTag}) {
        if (auto* menu = dynamic_cast<Menu*>(getChildByTag(tag))) {
            menu->setEnabled(false);
        }
    }
}

void CCBubblePopup::continueLevel(Node*) {
    if (popped_) {
        return;
    }
    if (continueHandler_) {
        continueHandler_();
    }
    // Must be set before pop, which otherwise charges a token and sends the player to the map.
    continued_ = true;
    pop(this);
}

void CCBubblePopup::retryLevel(Node*) {
    if (popped_) {
        return;
    }
    disableButtons();
    // Paying comes before the count is tested, so the choice between a new attempt and the map
    // rests on what is left after this failure. No burst is played here; the scene is replaced at
    // once.
    if (kind_ == kFailed && !continued_) {
        chargeFailureToken();
    }
    if (GameData.tokens > 0) {
        SceneTable::replaceWith(SceneId::Level);
        return;
    }
    GameData.outOfTokensPrompt = true;
    SceneTable::replaceWith(SceneId::Map);
}

void CCBubblePopup::onMapScene(Node*) {
    if (auto* menu = dynamic_cast<Menu*>(getChildByTag(kCloseMenuTag))) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    // The burst does the leaving: for a failure that was not continued, pop charges the token and
    // queues goToMapScene.
    pop(this);
}

void CCBubblePopup::endLevel(Node*) {
    CCBubblePopupScene* scene = levelScene();
    if (!scene) {
        return;
    }
    // Just one of the two scene calls is made. Completing level 10 again with shuffle already
    // unlocked falls through to OnLevelCompletedFinished, as an ordinary level does.
    if (GameData.currentLevel == kShuffleUnlockLevel && !GameData.shuffleUnlocked) {
        GameData.UnLockShuffle();
        scene->OnPowerUpUnlocked();
    } else if (GameData.currentLevel == kUndoUnlockLevel && !GameData.undoUnlocked) {
        GameData.UnLockUndo();
        scene->OnPowerUpUnlocked();
    } else {
        scene->OnLevelCompletedFinished();
    }
}

void CCBubblePopup::shuffle(Node*) {
    if (CCBubblePopupScene* scene = levelScene()) {
        scene->OnShuffle();
    }
}

void CCBubblePopup::goToMapScene(Node*) {
    AudioEngine& audio = Audio::get();
    if (audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic();
    }
    SceneTable::replaceWith(SceneId::Map);
}

void CCBubblePopup::cleanUpSprites(Node*) {
    // The level starts running only now, when the goals bubble has gone, not when it begins to
    // burst.
    if (kind_ == kGoals) {
        if (CCBubblePopupScene* scene = levelScene()) {
            scene->setLevelRunning(true);
        }
    }
    removeAllChildren();
    // This may drop the last reference to the bubble, so it stays the final step and no member is
    // used after it.
    removeFromParent();
}
