#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "board/MoveSequencer.h"
#include "engine/Layer.h"
#include "level/BackgroundMosaic.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "level/LevelSceneTags.h"
#include "level/MatchPoints.h"
#include "map/CCMenuPopupOwner.h"
#include "platform/Geometry.h"

class CCMenuPopup;
struct CloseRequest;
class ControlSlider;
class EventListenerCustom;
class LayerColor;
class Menu;
class MenuItemSprite;
class RepeatForever;
class Scene;
class Sprite;

/// The layer on which one level is played: the board layer with its cell squares, potions,
/// overlays, frame and mosaic; the display panels around it (score, moves or time, up to three
/// goals, undo, shuffle, pause); the pause panel; the bubbles; and the play from the first touch
/// to the level's end, with its results. Every attempt at a level builds a new one from
/// GameData.currentLevel.
///
/// A move runs on the board's move sequencer: the scene makes the swap, animates what the board
/// reports and tells the sequencer when each animation ends; the sequencer says what comes next.
///
///     Director::instance().replaceScene(LevelScene::scene());
class LevelScene : public Layer,
                   public CGridListener,
                   public CCPotionListener,
                   public CCBubblePopupScene,
                   public CCMenuPopupOwner {
public:
    /// A new scene holding a new level layer and the display. When the level file cannot be
    /// read the scene stays empty, says so once and goes back to the map.
    static std::shared_ptr<Scene> scene();
    /// Each level scene appends its move log here (one JSON line per still board and one for
    /// the result); empty: no log.
    static void setMovesLogFile(std::string path);

    LevelScene();
    ~LevelScene() override;

    /// Builds the level; false when its file cannot be read (nothing else is changed then).
    bool init();
    void update(float dt) override;

    // Pieces of the level's look.
    std::shared_ptr<CCPotion> addTile(char code, Vec2 position, int type) override;
    static std::string getTileImage(char code);
    CCPotion* getPotionByTag(int tag) const;
    /// The bubble behind a display panel, and its idle motion.
    void addBubble(LayerColor& panel, float widthFactor, float heightFactor) const;
    void addBubbleButton(LayerColor& panel, int tag, float widthFactor, float heightFactor);
    std::shared_ptr<Sprite> getBubbleSprite(float widthFactor, float heightFactor, int opacity) const;
    static std::shared_ptr<RepeatForever> getSimpleBubbleActions();
    /// Builds the background mosaic once, then shows the copy for the window's orientation.
    void loadBKMask();

    // Touches.
    void onTouchesBegan(const std::vector<Touch*>& touches, Event* event) override;
    void onTouchesMoved(const std::vector<Touch*>& touches, Event* event) override;
    void onTouchesEnded(const std::vector<Touch*>& touches, Event* event) override;
    void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) override;
    /// Exchanges two neighbouring potions; their arrival checks the board.
    void SwapPotions(CCCell a, CCCell b);

    // What the board reports (through the sequencer, which counts them).
    void OnNewTile(CCCell cell) override;
    void OnMoveTile(CCCell from, CCCell to) override;
    void OnThawTile(CCCell cell) override;
    void OnUnblockTile(CCCell cell) override;
    void OnDestroyTile(CCCell cell) override;
    void OnCollectTile(CCCell cell) override;
    void OnChangeTile(CCCell cell) override;
    void OnSwapTile(CCCell a, CCCell b) override;
    void OnMakeRadioActive(CCCell cell) override;

    // The chain of a move, from the ends of animations and delays.
    void OnCheckTiles();
    void OnUpdateTileCompleted() override;
    void OnFallenTile();
    void OnShuffle() override;
    void MoveTile(CCPotion& potion, Vec2 target, int distance);
    void startHint();
    void stopHint();
    void OnShowHint();
    void OnBubbleClosed();
    void updateDisplayInfo();

    // Power-ups.
    void onUndo(Node* sender);
    void OnClickShuffle(Node* sender);
    void OnConfirmShuffle() override;
    void OnConfirmUndo() override;
    void DisableShuffleButton() override;
    void OnClearTile(CCPotion* potion);
    void OnClearBoard();
    void OnRestoreBoard();

    // The end of a level.
    void OnLevelCompleted();
    void OnLevelFailed();
    void OnLevelContinued();
    void OnPowerUpUnlocked() override;
    void OnLevelCompletedFinished() override;
    void chargeFailureToken() override;
    void setLevelRunning(bool running) override { levelRunning = running; }
    void Quit(Node* sender) override;
    void reset(Node* sender) override;
    void onReset(Node* sender);

    // The menu popups over the level: each holds the board's touches while it is open.
    void pauseTouchHandling() override { ++menuPopupHolds; }
    void resumeTouchHandling() override;
    /// A menu popup of that kind over the level; null (logged) when it cannot be shown.
    CCMenuPopup* openMenuPopup(int kind);
    bool isMenuPopupOpen() const { return menuPopupHolds > 0; }
    /// A menu popup or the pause panel covers the board: fingers on it are not the board's.
    bool areTouchesHeld() const { return paused || menuPopupHolds > 0; }

    // The pause panel and the back key.
    void onPause(Node* sender);
    void togglePause();
    void onMenu(Node* sender);
    void resetShowMenu() override { lockedHintShown = false; }
    void OnMusicSliderChanged(ControlSlider& slider);
    void OnSoundSliderChanged(ControlSlider& slider);
    void onMusicMute();
    void onSoundFXMute();
    void onKeyReleased(KeyCode key, Event* event) override;

    // Leaving the game from a level (LevelSceneActions.cpp).
    /// A move has been made, or a failed attempt still owes its token.
    bool leavingCostsAToken() const;
    /// Loses the tokens leaving the attempt now costs.
    void payForLeaving();

    // State a test or a tool may read.
    const CGrid& getGrid() const { return grid; }
    const MoveSequencer& getSequencer() const { return sequencer; }
    int getFallingCount() const { return sequencer.fallingCount(); }
    int getPendingPops() const { return sequencer.pendingPops(); }
    bool isInputLocked() const { return inputLocked; }
    bool isLevelRunning() const { return levelRunning; }
    bool isIntroDone() const { return introDone; }
    bool isFreshAttempt() const { return sequencer.isFreshAttempt(); }
    bool isPausedByPlayer() const { return paused; }
    bool isLockedHintShown() const { return lockedHintShown; }
    int getTileSize() const { return tileSize; }
    float getTileScale() const { return tileScale; }
    int getGoalSlotTag(int slot) const { return goalSlotTags[slot]; }
    int getGoalKinds() const { return goalKinds; }
    LayerColor* getBoardLayer() const { return boardLayer; }
    LayerColor* getPausePanel() const { return pausePanel.get(); }

private:
    // Set-up (LevelScene.cpp).
    void registerListeners();
    void playLevelMusic() const;
    void setUpBoardGeometry();
    void calculateTileScale(int cellSize);
    bool loadXML();
    void chooseShownGoals();
    void openGoalsBubble();

    // The board (LevelSceneBoard.cpp).
    void addCellSquares();
    void dropInPotions();
    /// A new potion of the cell, with its overlays, dropping in from above the board.
    void dropInPotion(CCCell cell, int tag);
    void addOverlays(CCPotion& potion, CCCell cell, Vec2 centre);
    std::shared_ptr<Sprite> makeRadioactiveOverlay(Vec2 centre) const;
    void removeOverlay(std::weak_ptr<Node>& overlay);
    void removeOverlays(CCPotion& potion);

    // The chain (LevelSceneChain.cpp).
    void follow(MoveSequencer::Next next);
    void onSettled();
    void onSwappedBack();
    void runAfter(float seconds, std::function<void()> step);

    // Touches (LevelSceneTouches.cpp).
    Vec2 lastPoint(const std::vector<Touch*>& touches) const;
    void setSelectedLook(CCPotion* potion, bool selected);
    void clearSelection();
    /// A click on a cell (unset: beside the board): picks its potion, swaps the picked one with
    /// it when they are neighbours, or lets the picked one go.
    void clickCell(CCCell cell);
    /// Gives the cell's potion the selected look and keeps it picked; false when it cannot be moved.
    bool pick(CCCell cell);
    void dropPick();
    /// Swaps two neighbours by feeding the board the gesture a finger would make.
    void swapAsDrag(CCCell a, CCCell b);
    /// The gesture has chosen the board's begin and end cells: they swap unless one is held in place.
    void swapChosenCells();

    // The keyboard's play (LevelSceneKeys.cpp).
    /// Arrows, Space and Enter on the board.
    void boardKey(KeyCode key);
    void showCursor();
    void hideCursor();
    /// Moves the potions of two exchanged cells to their new places; false when one is missing.
    bool exchangePotions(CCCell a, CCCell b, bool thenCheck);

    // The tutorial of level 1 (LevelSceneTutorial.cpp).
    void startTutorial();
    void showLightBoxAndLabels();
    void hideLightBoxAndLabels();
    void loadLightBoxTiles(const std::vector<CCCell>& lit);
    void removeLightBoxTiles();
    /// Lays the band out for the window, clear of the potions to swap and of the display.
    void placeTutorialBand(Scene& scene, Size window);
    /// The hand, from `start` (board layer coordinates), showing the taught swap over and over.
    void showTaughtSwap(Vec2 start);
    /// While the taught swap is shown, a touch on any other cell is ignored and the hand shows
    /// again; true when it was ignored.
    bool tutorialRefusesTouch(CCCell cell);
    /// While the taught swap is shown, any other swap is refused; the taught one ends the lesson.
    bool tutorialRefusesSwap(CCCell a, CCCell b);

    // The end of a level (LevelSceneResults.cpp).
    void celebrate();
    void leaveFor(bool nextAttempt);
    void writeMovesLog(const std::string& line) const;
    void logSettledBoard(bool matched);
    void logResult(const char* result, int finalScore, int stars);
    void countAttempt() const;

    // Power-ups (LevelScenePowerUps.cpp).
    void showLockedHint(int kind);

    // After the goals (LevelSceneFinale.cpp).
    /// The goals are reached and the power potions left are still setting each other off.
    bool isFinaleRunning() const;
    /// Plays the rest of the finale out at once: every animation hurries, in its order.
    void hurryFinale();
    /// Back to the animations' own pace once the finale is over (or the scene goes).
    void endHurry();
    /// Counts the moves or seconds left into the shown score, one by one.
    void countBonusIntoScore();
    /// The score and the moves or seconds the display shows: the bonus counted so far moves
    /// from the one to the other.
    int shownScore() const;
    int shownLeft() const;

    // The pause panel (LevelScenePausePanel.cpp).
    void buildPausePanel();
    void storeVolumes() const;
    void addPanelImage(Node& backdrop);
    void addVolumeRow(Node& backdrop, bool music);
    std::shared_ptr<MenuItemSprite> makeBubbleItem(float widthFactor, float heightFactor,
                                                   std::function<void(Node*)> action);
    std::shared_ptr<MenuItemSprite> makeLabelledItem(float widthFactor, const std::string& text, int labelTag,
                                                     std::function<void(Node*)> action);

    // The display (LevelSceneDisplay.cpp).
    void buildDisplay(Scene& scene);
    std::shared_ptr<LayerColor> makeGoalPanel(int index);
    std::shared_ptr<LayerColor> makePowerUpPanel(const PowerUpPanelTags& tags, const char* caption, int count,
                                                 bool unlocked, float widthFactor);
    std::shared_ptr<Menu> makePauseMenu(const char* text);
    /// Scales the scene to fit the window; answers the window in the level's units.
    Size fitToWindow(Scene& scene, Size window, int margin);
    void layoutDisplay(Scene& scene, Size window);
    void refreshDisplay(Scene& scene);
    /// The star bar under the score panel, and its fill for the score shown.
    void addStarBar(Node& scorePanel);
    void refreshStarBar(Node& scorePanel, int shownScore);
    /// "5 moves left" or "10 seconds left" as the count comes down to it.
    void warnWhenRunningLow(Scene& scene);
    void dimPowerUpButton(bool shuffleButton, bool dimmed);
    bool isPowerUpButtonEnabled(bool shuffleButton) const;
    void showUnlockedPowerUp(bool shuffleButton);

    int goalSlotTags[3] = {0, 0, 0};
    int goalKinds = 0;
    float tileScale = 10.0f;
    bool levelRunning = false;
    bool undoBlocked = false;
    bool shuffleBlocked = false;
    bool moveInProgress = false;
    int tileSize = 0;
    LayerColor* maskLayerLandscape = nullptr;
    LayerColor* maskLayerPortrait = nullptr;
    BackgroundMosaic mosaic;
    LayerColor* boardLayer = nullptr;
    int frameZ = 62;
    CGrid grid;
    /// Carries a move from the swap to the still board; its counters say when.
    MoveSequencer sequencer{grid};
    /// The points of each match, shown as the chain goes on.
    MatchPoints matchPoints;
    bool inputLocked = true;
    bool introDone = false;
    /// Level 1's hand shows the first swap and waits for the player to make it.
    bool teachingSwap = false;
    Size lastWindowSize;
    int lastLeftCount = -1;  // the moves or seconds left at the last frame
    bool paused = false;
    std::shared_ptr<LayerColor> pausePanel;
    int selectedTag = -1;
    /// The cell a press began on while its gesture is open (a release there is a click).
    CCCell pressedCell;
    /// The potion picked by a click or a key, waiting for the neighbour it swaps with.
    CCCell pickedCell;
    /// The keyboard's cursor: its cell, and its ring on the board layer once a key has been used.
    CCCell cursorCell{5, 5};
    Node* cursor = nullptr;
    bool lockedHintShown = false;
    /// Menu popups open over the level, each holding the board's touches.
    int menuPopupHolds = 0;
    /// A failed attempt owes a token until a continue is taken or the token is charged.
    bool failureTokenDue = false;
    bool levelEnded = false;
    bool finaleHurried = false;
    /// The moves or seconds left already counted into the shown score at the level's end.
    int bonusCounted = 0;
    /// The last swap made, whose still board the move log tells next (none at the start).
    CCCell swapA;
    CCCell swapB;
    bool swapToLog = false;
    bool startLogged = false;
    int movesLogged = 0;

    void registerLeavingListeners();
    void onPlayerAway();
    void onCloseRequested(CloseRequest& request);
    void onCloseAnswered(bool quit);
    std::vector<std::shared_ptr<EventListenerCustom>> leavingListeners;
    bool closeQuestionOpen = false;
    std::shared_ptr<EventListenerCustom> likeYesListener;
    std::shared_ptr<EventListenerCustom> likeNoListener;
    MenuItemSprite* musicMuteItem = nullptr;
    MenuItemSprite* soundMuteItem = nullptr;
};
