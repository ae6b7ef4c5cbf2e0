#pragma once

#include <functional>
#include <memory>
#include <string>

#include "board/CGrid.h"
#include "board/CGridListener.h"
#include "engine/Layer.h"
#include "level/BackgroundMosaic.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "level/LevelSceneTags.h"
#include "platform/Geometry.h"

class Action;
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
/// goals, undo, shuffle, pause); the pause panel; and the goals bubble that opens the level.
/// Every attempt at a level builds a new one from GameData.currentLevel.
///
///     Director::instance().replaceScene(LevelScene::scene());
class LevelScene : public Layer,
                   public CGridListener,
                   public CCPotionListener,
                   public CCBubblePopupScene {
public:
    /// A new scene holding a new level layer and the display. When the level file cannot be
    /// read the scene stays empty, says so once and goes back to the map.
    static std::shared_ptr<Scene> scene();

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

    // What the board reports.
    void OnNewTile(CCCell cell) override;
    void OnMoveTile(CCCell from, CCCell to) override;
    void OnThawTile(CCCell cell) override;
    void OnUnblockTile(CCCell cell) override;
    void OnDestroyTile(CCCell cell) override;
    void OnCollectTile(CCCell cell) override;
    void OnChangeTile(CCCell cell) override;
    void OnSwapTile(CCCell a, CCCell b) override;
    void OnMakeRadioActive(CCCell cell) override;

    // The chain of a move, from the ends of animations.
    void OnUpdateTileCompleted() override;
    void OnFallenTile();
    void OnFallComplete();
    void OnDelayedDestroy();
    void OnDelayedCheck();
    void OnShuffle() override;
    void MoveTile(CCPotion& potion, Vec2 target, int distance);
    void startHint();
    void stopHint();
    void OnShowHint();
    void OnBubbleClosed();
    void updateDisplayInfo();

    // What the bubbles ask.
    void setLevelRunning(bool running) override { levelRunning = running; }
    void DisableShuffleButton() override;
    void OnPowerUpUnlocked() override;
    void OnLevelCompletedFinished() override;
    void OnLevelContinued();

    // What the display's buttons, the pause panel and the back key do.
    void onPause(Node* sender);
    void togglePause();
    void onMenu(Node* sender);
    void onReset(Node* sender);
    void onUndo(Node* sender);
    void OnClickShuffle(Node* sender);
    void OnMusicSliderChanged(ControlSlider& slider);
    void OnSoundSliderChanged(ControlSlider& slider);
    void onMusicMute();
    void onSoundFXMute();
    void onKeyReleased(KeyCode key, Event* event) override;

    // State a test or a tool may read.
    const CGrid& getGrid() const { return grid; }
    int getFallingCount() const { return fallingCount; }
    int getPendingPops() const { return pendingPops; }
    bool isInputLocked() const { return inputLocked; }
    bool isLevelRunning() const { return levelRunning; }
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
    void openGoalsBubble();
    bool loadXML();
    void chooseShownGoals();

    // The board (LevelSceneBoard.cpp).
    void addCellSquares();
    void dropInPotions();
    void addOverlays(CCPotion& potion, CCCell cell, Vec2 centre);
    std::shared_ptr<Sprite> makeRadioactiveOverlay(Vec2 centre) const;
    void removeOverlay(std::weak_ptr<Node>& overlay);

    // The chain (LevelSceneChain.cpp).
    void continueAfterPops();
    void settleBoard();
    void runAfter(float seconds, std::function<void()> step);

    // The pause panel (LevelScenePausePanel.cpp).
    void buildPausePanel();
    void addVolumeRow(LayerColor& backdrop, bool music);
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
    void layoutDisplay(Scene& scene, Size window);
    void refreshDisplay(Scene& scene);
    void dimPowerUpButton(bool shuffleButton, bool dimmed);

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
    int fallingCount = 0;
    int newTilesInColumn[11] = {};
    int pendingPops = 0;
    bool inputLocked = true;
    bool introDone = false;
    Size lastWindowSize;
    bool paused = false;
    std::shared_ptr<LayerColor> pausePanel;
    int selectedTag = -1;
    bool freshAttempt = true;
    bool lockedHintShown = false;

    std::shared_ptr<EventListenerCustom> likeYesListener;
    std::shared_ptr<EventListenerCustom> likeNoListener;
    MenuItemSprite* musicMuteItem = nullptr;
    MenuItemSprite* soundMuteItem = nullptr;
};
