#pragma once

#include <functional>
#include <memory>

#include "engine/Sprite.h"

class CCBubblePopupScene;
class Event;
class FiniteTimeAction;
class Touch;

/// The soap bubble that floats over the board: the goals as a level starts, "Outstanding!" when
/// it is completed, the failure message with Retry and Continue, and the shuffling notice. It
/// grows, wobbles like jelly and bursts when tapped or when its wobble is over (the failure
/// bubble only through its buttons), then tells the level scene what comes next. The level
/// scene is the parent of the board layer the bubble floats on (see CCBubblePopupScene.h).
///
///     auto bubble = CCBubblePopup::create(CCBubblePopup::kGoals, tileScale, boardLayer, goalKinds);
///     if (bubble) { bubble->setPopHandler([this] { OnBubbleClosed(); }); }
class CCBubblePopup : public Sprite {
public:
    static constexpr int kGoals = 0;
    static constexpr int kCompleted = 1;
    static constexpr int kFailed = 2;
    static constexpr int kShuffling = 5;

    /// The failure bubble's Retry and Continue buttons.
    static constexpr int kButtonMenuTag = 3;
    /// The failure bubble's close button.
    static constexpr int kCloseMenuTag = 4;
    /// Each small bubble of the goals bubble that shows one goal.
    static constexpr int kGoalBubbleTag = 228;

    using Handler = std::function<void()>;

    /// A bubble of that kind at the centre of the board layer (z 1000; the failure on the
    /// running scene, over the level's display), already growing; null
    /// (logged) when "popup.png" cannot be loaded or there is no board layer. The float is not used.
    static std::shared_ptr<CCBubblePopup> create(int kind, float, Node* boardLayer, int goalKinds);

    /// Called when the continue button is pressed, before the bubble bursts.
    void setContinueHandler(Handler handler) { continueHandler_ = std::move(handler); }
    /// Called as the bubble bursts.
    void setPopHandler(Handler handler) { popHandler_ = std::move(handler); }

    /// Bursts the bubble (once); what follows depends on the kind.
    void pop(Node* sender);
    /// The continue button: the handler, then the burst.
    void continueLevel(Node* sender);
    /// The retry button: a new attempt at the level, or the map when no token is left.
    void retryLevel(Node* sender);
    /// The close button: the burst, then the map.
    void onMapScene(Node* sender);

    // The steps that follow a burst.
    void endLevel(Node* sender);
    void shuffle(Node* sender);
    void goToMapScene(Node* sender);
    void cleanUpSprites(Node* sender);

    void update(float dt) override;

    int getKind() const { return kind_; }
    bool isPopped() const { return popped_; }
    bool isContinued() const { return continued_; }
    /// The bubble's full size: the board layer's width over the bubble image's.
    float getScaleToFill() const { return scaleToFill_; }

private:
    bool initBubble(int kind, Node& boardLayer, int goalKinds);
    static Node* windowLayer(Node& boardLayer);
    void centreOverBoard();
    CCBubblePopupScene* levelScene() const;
    /// The glow behind the popup, of its own image.
    void addHalo(const char* imageName);
    void listenToTouches();
    bool touchBegan(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void startJellyWobble();
    std::shared_ptr<FiniteTimeAction> jellyStep(float seconds) const;
    /// The token a failure costs, charged at most once whichever way the player leaves.
    void chargeFailureToken();
    void disableButtons();

    // Contents (CCBubblePopupContents.cpp).
    void addGoals();
    void addGoalBubble(Sprite& popup, int goalTag, int count, Vec2 point);
    std::shared_ptr<Node> goalPicture(int goalIndex, float width);
    void addLabel(Sprite& sprite);
    void addGoalsLabels(Sprite& sprite);
    void addCompletedLabels(Sprite& sprite);
    void addFailedLabels(Sprite& sprite);
    void addShufflingLabels(Sprite& sprite);
    void addFailureAccount(Sprite& sprite);
    void addFailureButtons();
    void dimWindow();
    void undimWindow();
    void giveFreeReward(Sprite& sprite);
    void addSparkle(Node& parent, Vec2 point, float delay, float pause);

    // The burst (CCBubblePopupBurst.cpp).
    void puffSmoke();
    float burstContents();
    void runAfterBurst(float delay);

    int kind_ = kGoals;
    int goalKinds_ = 0;
    Sprite* halo_ = nullptr;
    std::weak_ptr<Node> boardLayer_;
    bool popped_ = false;
    bool continued_ = false;
    bool failureTokenCharged_ = false;
    float scaleToFill_ = 1.0f;
    float textScale_ = 1.0f;
    Handler continueHandler_;
    Handler popHandler_;
};

using CCBubblePopupPtr = std::shared_ptr<CCBubblePopup>;
