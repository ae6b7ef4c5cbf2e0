#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color3B.h"
#include "engine/Color4B.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Rect.h"
#include "map/MapLands.h"
#include "platform/Geometry.h"

class EventListenerCustom;
class LayerGradient;
class MenuItemSprite;
class RepeatForever;
class Scene;
class Sprite;
class Touch;
struct MapElement;

/// Tags of the map's nodes that other code finds again.
namespace MapTag {
constexpr int kSettingsMenu = 1;
constexpr int kTokenCount = 3;
constexpr int kTokenTimer = 4;
constexpr int kTokenMenu = 5;
constexpr int kTokenItem = 6;
constexpr int kSignInMenu = 7;
constexpr int kMessagesMenu = 8;
constexpr int kSignInItem = 9;
constexpr int kMessageList = 11;
constexpr int kMessageCount = 14;
constexpr int kMessagesItem = 15;
constexpr int kBubble = 16;
}  // namespace MapTag

/// The game's home screen: a tall map, scrolled with a drag and a flick, on which every level is
/// a round button along a winding path with its stars below it; the professor and a fountain of
/// bubbles mark the level to play next. Over it float the token tab, the sign-in or messages tab
/// and the Settings bubble. Pressing an open level opens its start popup (or says the player is
/// out of tokens); the map also shows the prompts other screens leave for it. Every return to the
/// map builds a new one.
///
///     SceneTable::set(SceneId::Map, MapScene::scene);
class MapScene : public Layer {
public:
    /// The map layer from "map.xml" with the tabs over it.
    static std::shared_ptr<Scene> scene();

    MapScene();
    ~MapScene() override;

    /// The set-up: music, the map file, the background, the first scroll and the prompts.
    bool init();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Touches (MapSceneTouches.cpp).
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    /// The button under the finger, among the tabs first, then the level buttons; none while a
    /// popup is open.
    MenuItem* GetItemWithinTouch(const Touch& touch);
    /// Carries the map on after a flick.
    void scrollMap();
    /// The desktop's pointer: the hover look of the button under it, and the wheel's scroll.
    void onMouseMove(EventMouse* event) override;
    void onMouseScroll(EventMouse* event) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    // Building (MapSceneBuild.cpp, MapSceneButtons.cpp, MapSceneBubbles.cpp).
    void loadXML();
    void addBackgroundPanel(Color4B from, Color4B to, int height);
    void addPlayButton(int id, Vec2 position, Color3B colour, bool locked);
    void addStars(Vec2 position, Size size, int stars);
    void addProfessor(Vec2 position, Size size);
    void addPotionBubbles(MenuItemSprite& item, Color3B colour, int stars);
    void addBombPotionBubbles(MenuItemSprite& item, Color3B colour);
    std::shared_ptr<Sprite> getBubbleSprite(float widthFactor, float heightFactor, int opacity) const;
    static std::shared_ptr<RepeatForever> getSimpleBubbleActions();

    // Buttons and answers (MapSceneTabs.cpp, MapScenePlay.cpp).
    void onPlay(Node* sender);
    void onTokenClick(Node* sender);
    void onFacebookOrMessagesClick(Node* sender);
    void onSettings(Node* sender);
    void onCloseMenuPopup();
    void onCloseMessageList();
    void showFacebookButton(bool show);
    void OnFbStateChanged();
    void onRefreshSceneAsk();
    void onRefreshScene();
    void OnRefreshYes();
    void OnRefreshNo();
    void OnAskTokens();
    void OnDoNothing();
    /// "Quit Vialora?" answered yes: the game ends.
    void OnQuitYes();
    void removeObservers();

    // State a test or a tool may read.
    bool isPopupOpen() const { return popupOpen; }
    int getMapHeight() const { return mapHeight; }
    float getTileScale() const { return tileScale; }
    MenuItem* getPressedItem() const { return pressedItem; }
    /// The level button of a level, or null.
    MenuItemSprite* getLevelButton(int level) const;
    /// The width of the map's column in a window of this size: the whole width of a window as
    /// upright as the phone's portrait screen, less in a wider one, on every profile.
    static float columnWidth(Size window);

private:
    // Set-up (MapScene.cpp, MapSceneBuild.cpp).
    void registerListeners();
    void playMapMusic() const;
    void calculateTileScale();
    void addMapElement(const MapElement& element);
    void addBackground();
    /// The lands' scenery along the path: far hills, clouds and the name on each decade's sign.
    void addScenery();
    void nameSign(Sprite& sign) const;
    void showPrompts();
    void showOutOfTokensPrompt() const;
    void buildTabs(Scene& scene);
    void buildSettingsButton(Scene& scene);
    void startSocialDownloads();

    // Layout (MapSceneLayout.cpp, MapSceneTabs.cpp, MapSceneTouches.cpp).
    /// The column's scale and place in the window, the scroll kept, the scenery to the edges.
    void placeInWindow(Size window);
    /// The lands' ground reaches `sceneryReach` on both sides of the column.
    void widenScenery();
    void layoutTabs(Size window);
    void refreshTabs();
    void pollWorkerFlags();
    /// The map's y that centres `mapScrollY`, kept between the map's ends.
    float scrolledY(Size window) const;
    float lowestY(Size window) const;
    /// The map's y after a drag, kept between the map's ends.
    float clampedY(float y, Size window) const;
    /// Scrolls the map to that y, kept between its ends, and remembers where it is.
    void moveMapTo(float y);
    /// The button under a window point, among the tabs first, then the level buttons.
    MenuItem* buttonAt(Vec2 worldPoint) const;
    Scene* runningScene() const;

    // Buttons (MapSceneButtons.cpp, MapSceneLocked.cpp).
    /// A shadow under the button and, on the level to play next, a ring that glows.
    void addButtonSurround(Node& menu, const MenuItemSprite& item, bool current);
    /// A locked level tapped: it shakes and a note says what opens it.
    void onLockedTap(MenuItemSprite& button);

    // Bubbles (MapSceneBubbles.cpp).
    struct BubbleRise;
    /// The bubble rises from its start to its top at `x`, bursts, starts again lower; forever
    /// (action tag `index`).
    void startRising(Sprite& bubble, MenuItemSprite& button, const BubbleRise& rise, float x, int index);
    void bubblePop(Node& button, const Sprite& bubble);
    void bubbleReset(Sprite& bubble, int index, const MenuItemSprite& button);

    // Play (MapScenePlay.cpp).
    void saveThread();
    void getNotificationsThread();
    void updateDataThread();

    bool popupOpen = false;
    std::vector<std::shared_ptr<EventListenerCustom>> customListeners;
    std::shared_ptr<EventListenerCustom> fbStateListener;
    Size lastWindowSize;
    Size buttonSize;
    MenuItem* pressedItem = nullptr;
    MenuItemHover buttonHover;
    int mapHeight = 0;
    float panelTop = 0;
    float tileScale = 10.0f;
    int64_t touchStartTime = 0;
    Vec2 touchStartPos;
    int64_t lastMoveTime = 0;
    Vec2 lastPos;
    /// The map's own time, from the frames' time: what touches and flicks are measured with.
    int64_t now = 0;
    std::vector<MenuItemSprite*> levelButtons;
    /// The decades' lands, from the foot of the map up.
    std::vector<LandSpan> lands;
    std::vector<LayerGradient*> landPanels;
    /// Where the signs stand, which the professor keeps clear of.
    std::vector<Rect> signBoxes;
    /// Left and right end of the scenery in the map's coordinates.
    std::pair<float, float> sceneryReach;
};
