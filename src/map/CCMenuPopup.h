#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color3B.h"
#include "engine/Sprite.h"
#include "map/LevelGoalPreview.h"
#include "map/ResultTally.h"

class CCMenuPopupOwner;
class Event;
class Label;
class MenuItemSprite;
class Touch;

/// The glowing panel that asks the player to choose: the level start with its goal and Play,
/// the result of a completed level with Retry, Next and Bonus, the quit and restart questions,
/// the power-up questions and the locked and unlocked power-up notices. It grows in, wobbles
/// while it waits and, on a press, pops (a sound, smoke, a sparkle, everything fading) and then
/// does what the press stands for: a scene change of its own or an operation of its owner.
///
/// The popup is added to `parent` (the running scene) above everything else. While it is open
/// it holds its owner's touches (see CCMenuPopupOwner.h). The map opens the level start with
/// itself, or no one, as the owner; the level scene opens every other kind with itself:
///
///     // The map: a level button was pressed.
///     GameData.currentLevel = level;
///     if (auto popup = CCMenuPopup::create(CCMenuPopup::kLevelStart, getParent(), this)) {
///         popupOpen = true;
///         popup->closeCallback = [this] { popupOpen = false; };
///     }
///
///     // The level scene: the shuffle button was pressed.
///     CCMenuPopup::create(CCMenuPopup::kUseShuffle, getParent(), this);
class CCMenuPopup : public Sprite {
public:
    // Kinds.
    static constexpr int kLevelStart = 0;
    static constexpr int kLevelResult = 1;
    static constexpr int kQuitLevel = 4;
    static constexpr int kRestartLevel = 5;
    static constexpr int kUseShuffle = 10;
    static constexpr int kUseUndo = 11;
    static constexpr int kUndoLocked = 13;
    static constexpr int kShuffleLocked = 14;
    static constexpr int kUndoUnlocked = 15;
    static constexpr int kShuffleUnlocked = 16;

    // Tags of the popup's children.
    static constexpr int kCloseMenuTag = 2;
    static constexpr int kButtonMenuTag = 3;
    static constexpr int kStarTag = 6;
    static constexpr int kProfessorTag = 7;
    static constexpr int kHeldTileTag = 8;
    static constexpr int kBonusMenuTag = 9;
    static constexpr int kLabelTag = 229;
    /// The start's goal bubbles, its bubble of moves or time and the score under each star.
    static constexpr int kGoalBubbleTag = 11;
    static constexpr int kLimitBubbleTag = 12;
    static constexpr int kStarScoreTag = 13;
    /// The result's lines: the level's score, the bonus of the moves or seconds left, the total.
    static constexpr int kScoreLineTag = 14;
    static constexpr int kBonusLineTag = 15;
    static constexpr int kTotalLineTag = 16;

    /// A new popup of that kind at the centre of `parent`, at z 1000, already growing; null
    /// (logged) when "menu.png" cannot be loaded or there is no parent, and then nothing of
    /// the owner's was paused. `owner` may be null: the popup then only changes scenes.
    static std::shared_ptr<CCMenuPopup> create(int kind, Node* parent, CCMenuPopupOwner* owner);

    void update(float dt) override;

    /// Called when the popup is dismissed by its close, No or OK button.
    std::function<void()> closeCallback;

    // Button actions.
    /// Play and Yes; the closing pop and its destination. A second press is ignored.
    void pop(Node* sender);
    void OnRetryLevel(Node* sender);
    void OnNextLevel(Node* sender);
    void OnBonusLevel(Node* sender);
    void OnConfirmShuffle(Node* sender);
    void OnConfirmUndo(Node* sender);
    /// Close, No and OK.
    void closeMenu(Node* sender);
    /// The result's close button: to the map.
    void onMapScene(Node* sender);

    // Destinations, 0.45 s after the press.
    void playLevel();
    void nextLevel();
    void bonusLevel();
    void retryLevel();
    void goToMapScene();
    void endLevel();
    void resetMenuPopup();
    void shuffle();
    void undo();

    int getKind() const { return kind; }
    bool isPopped() const { return popped; }
    float getTargetScale() const { return targetScale; }

private:
    bool initPopup(int kind, Node& parent, CCMenuPopupOwner* owner);
    void holdOwnerTouches();
    void releaseOwnerTouches();
    CCMenuPopupOwner* liveOwner() const;
    void listenToTouches();
    bool touchBegan(Touch* touch, Event* event);
    void startGlow(const std::shared_ptr<Sprite>& glow);
    void startBubbleActions();
    float fittedScale(Size window) const;

    // Contents (CCMenuPopupContents.cpp).
    void loadXML();
    void addStars();
    static void setStarLit(Sprite& star, bool lit);
    void addLabel();
    /// The level's title, in the regular or the bonus form (a "%d" for its number).
    static std::string levelTitle(const char* regular, const char* bonus);
    // The start's contents (CCMenuPopupStart.cpp).
    void addStartLabels();
    void addStarScores();
    void addGoalRow();
    /// A small bubble of the row at `x` (a fraction of the popup's width) with `picture` over
    /// `caption`; null when the bubble image is missing.
    Sprite* addRowBubble(float x, std::shared_ptr<Sprite> picture, const std::string& caption, int tag);
    void addResultLabels();
    Label* addText(const std::string& text, int font, float scaleX, float scaleY, float y, int z);
    /// A text in the popup's colour on any of its parts, at its font's size.
    static Label* addTextTo(Node& parent, const std::string& text, int font, Vec2 at, int z);
    Sprite* addProfessor();
    void addHeldGoal(Sprite& professor);
    void addSparkle(Node& parent, Vec2 position, float delay, float interval);
    void addBonusReward(Sprite& professor);

    // The result's count (CCMenuPopupResult.cpp).
    void addTallyLines();
    /// The lines and stars as the count stands.
    void showTally();

    // Buttons (CCMenuPopupButtons.cpp).
    std::shared_ptr<MenuItemSprite> addColouredButton(const std::string& text, Color3B normal,
                                                      Color3B selected, void (CCMenuPopup::*action)(Node*));
    void addButtonMenu(std::shared_ptr<MenuItemSprite> left, std::shared_ptr<MenuItemSprite> right = nullptr);
    void addStartMenu();
    void addRetryNextMenu();
    void addQuitRestartMenu();
    void addConfirmPowerUpMenu();
    void addLockedPowerUpMenu();
    void addUnLockedPowerUpMenu();
    void addBonusMenu();
    void addCloseMenu();
    static void addSimpleBubbleMotion(Node& item, float sx, float sy);

    // Closing (CCMenuPopupClose.cpp).
    void fadeChildren();
    void sparkleOnParent();
    using Destination = void (CCMenuPopup::*)();
    /// Where the pop leads; null for nowhere.
    Destination destination() const;

    Sprite* glowSprite = nullptr;
    bool popped = false;
    bool wobbling = false;
    int kind = -1;
    float textScale = 1.0f;
    LevelGoalPreview goals;
    /// The result's count, played by the frames and ended by a tap.
    std::optional<ResultTally> tally;
    int starsLit = 0;
    float targetScale = 0.0f;
    Size lastWindowSize;
    bool closedByButton = false;
    bool retryChosen = false;
    bool nextChosen = false;
    bool shuffleChosen = false;
    bool undoChosen = false;
    bool bonusChosen = false;
    bool endLevelOnClose = false;
    CCMenuPopupOwner* owner = nullptr;
    /// Whether the owner still exists, when it is a node (the level scene, the map).
    std::weak_ptr<Node> ownerNode;
    bool ownerIsNode = false;
    bool ownerTouchesHeld = false;
};

using CCMenuPopupPtr = std::shared_ptr<CCMenuPopup>;
