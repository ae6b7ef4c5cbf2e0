/*
 * Builds, places and answers the controls that hang on the scene over the map: the token tab, the
 * sign-in and messages tabs, and the Settings bubble. The build methods create tagged menus, and
 * the later methods find them again by those tags in the running scene. layoutTabs depends on the
 * buttonSize that buildTabs measures. Sign-in and messages share a corner and a handler, and
 * showFacebookButton leaves one of them showing. Changes in the player's data arrive as flags that
 * pollWorkerFlags takes and clears. While the message list is open the map's listeners are paused,
 * until onCloseMessageList resumes them.
 */
#include <algorithm>

#include "app/LayoutUnit.h"
#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/dialogs/MessageBoxes.h"
#include "map/MapScene.h"
#include "map/MapSocial.h"
#include "platform/Log.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr int kTabZ = 62;
constexpr int kMessagesTabZ = 61;
constexpr uint8_t kTabOpacity = 245;

// The inset of the corner buttons.
float margin() {
    // Cut to whole points: a u() of 1.5 gives 7, not 7.5.
    return static_cast<float>(static_cast<int>(5 * u()));
}

// The tabs and the Settings bubble are drawn for the screen the game was launched for; in a
// window of another size they keep the share of its shorter side they have on that screen, as
// the level screen does, rather than their size in pixels.
float hudScale(Size window) {
    const float designed = std::min(GameData.portraitSize.width, GameData.landscapeSize.height);
    const float shorter = std::min(window.width, window.height);
    // A screen designed 750 across its shorter side, shown in a window 375 across, gives 0.5. If
    // either size is zero the scale is 1, which avoids a division by zero and tabs shrunk to
    // nothing.
    return designed > 0 && shorter > 0 ? shorter / designed : 1.0f;
}

std::shared_ptr<MenuItemSprite> makeTabItem(int tag, std::function<void(Node*)> action) {
    auto normal = Sprite::create(GameData.getResourcePath("Buttons/green_button.png"));
    auto selected = Sprite::create(GameData.getResourcePath("Buttons/green_button.png"));
    if (selected) {
        selected->setColor({220, 220, 220});
    }
    auto item = MenuItemSprite::create(normal, selected, nullptr, std::move(action));
    item->setTag(tag);
    item->setOpacity(kTabOpacity);
    // Passes the item's opacity on to the labels and icon hung on it, so that a tab fades as one
    // piece.
    item->setCascadeOpacityEnabled(true);
    return item;
}

std::shared_ptr<Label> blackLabel(const std::string& text, Vec2 position, float scale) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
    label->setColor({0, 0, 0});
    label->setScale(scale);
    label->setPosition(position);
    return label;
}

void addIcon(Node& item, const char* image, Vec2 anchor, int z) {
    auto icon = Sprite::create(GameData.getResourcePath(image));
    if (icon) {
        // No position is set, so the anchor alone shifts the icon, in shares of its own size: -1.9
        // across puts its left edge 1.9 icon widths to the right of the item's corner.
        icon->setAnchorPoint(anchor);
        item.addChild(icon, z);
    }
}

// The map presses the tabs itself (MapScene::onTouchBegan), so their menus take no touches.
void addTab(Scene& scene, const std::shared_ptr<MenuItemSprite>& item, int z, int tag) {
    auto menu = Menu::create(item);
    menu->setEnabled(false);
    menu->setOpacity(kTabOpacity);
    scene.addChild(menu, z, tag);
}

// Null when either tag is absent, which lets refreshTabs pass over a tab that is not in the scene.
Node* tabItem(Scene& scene, int menuTag, int itemTag) {
    Node* menu = scene.getChildByTag(menuTag);
    return menu ? menu->getChildByTag(itemTag) : nullptr;
}

}  // namespace

void MapScene::buildTabs(Scene& scene) {
    auto probe = Sprite::create(GameData.getResourcePath("Buttons/green_button.png"));
    // Kept unscaled: layoutTabs applies the window's scale to it, and showFacebookButton uses it
    // to give a tab back its size after emptying it.
    buttonSize = probe ? probe->getContentSize() : Size();
    const Vec2 centre(buttonSize.width / 2, buttonSize.height / 2);

    auto token = makeTabItem(MapTag::kTokenItem, [this](Node* sender) { onTokenClick(sender); });
    token->addChild(blackLabel(string_format("%d", GameData.tokens), centre, 1.0f), 1, MapTag::kTokenCount);
    // Starts blank; refreshTabs writes the time here, as it does for the message count below.
    token->addChild(blackLabel("", centre + Vec2(50 * u(), 0), 0.8f), 1, MapTag::kTokenTimer);
    addIcon(*token, "token.png", {-1.9f, -0.3f}, 0);
    addTab(scene, token, kTabZ, MapTag::kTokenMenu);

    auto signIn =
        makeTabItem(MapTag::kSignInItem, [this](Node* sender) { onFacebookOrMessagesClick(sender); });
    addIcon(*signIn, "Buttons/facebook.png", {-0.325f, -0.3f}, 1);
    addTab(scene, signIn, kTabZ, MapTag::kSignInMenu);

    auto messages =
        makeTabItem(MapTag::kMessagesItem, [this](Node* sender) { onFacebookOrMessagesClick(sender); });
    messages->addChild(blackLabel("", centre - Vec2(40 * u(), 0), 0.8f), 0, MapTag::kMessageCount);
    addIcon(*messages, "Buttons/mail.png", {-1.9f, -0.3f}, 1);
    addTab(scene, messages, kMessagesTabZ, MapTag::kMessagesMenu);
    // Neither social tab shows until the map knows whether the player is signed in.
    for (const int tag : {MapTag::kSignInMenu, MapTag::kMessagesMenu}) {
        scene.getChildByTag(tag)->setVisible(false);
    }
    // Disabled as well as hidden; showFacebookButton switches the two states together.
    signIn->setEnabled(false);
    messages->setEnabled(false);
}

void MapScene::buildSettingsButton(Scene& scene) {
    auto item = MenuItemSprite::create(getBubbleSprite(0.26f, 0.21f, 255), getBubbleSprite(0.26f, 0.21f, 150),
                                       nullptr, [this](Node* sender) { onSettings(sender); });
    const Size size = item->getContentSize();
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), "Settings");
    label->setColor({0, 50, 150});
    label->setOpacity(200);
    label->setScale(tileScale * 0.95f);
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label, 1);
    item->runAction(getSimpleBubbleActions());
    // The item has to stay the menu's first child, because layoutTabs measures the bubble by it.
    auto menu = Menu::create(item);
    menu->setEnabled(false);
    scene.addChild(menu, kTabZ, MapTag::kSettingsMenu);
}

// Positions and scales are worked out afresh from the window, not from where the menus stand, so
// calling this again after a resize does not add up.
void MapScene::layoutTabs(Size window) {
    Scene* scene = runningScene();
    if (!scene) {
        return;
    }
    const float scale = hudScale(window);
    const float m = margin() * scale;
    const Size tab{buttonSize.width * scale, buttonSize.height * scale};
    // The menus are placed by the middle of their item: in a window 800 high, a tab 80 high with a
    // margin of 5 has its middle at 755.
    const float top = window.height - 0.5f * tab.height - m;
    const auto place = [scene, scale](int tag, Vec2 position) {
        if (Node* menu = scene->getChildByTag(tag)) {
            // A menu spans the window: scaled about its corner, its item stays at the position.
            menu->setAnchorPoint({0, 0});
            menu->setScale(scale);
            menu->setPosition(position);
        }
    };
    // The tab runs off the left edge on purpose of these numbers: 200 wide with a margin of 5, its
    // middle is at 30, so it spans -70 to 130.
    place(MapTag::kTokenMenu, {0.125f * tab.width + m, top});
    // The middle lies beyond the right edge, so less than half shows: a tab 180 wide with a margin
    // of 5 is centred 35 outside and 55 of it stays in view. The messages tab of that size is
    // centred 27.5 inside, which leaves room for its count.
    place(MapTag::kSignInMenu, {window.width + tab.width / 4.5f - m, top});
    place(MapTag::kMessagesMenu, {window.width - 0.125f * tab.width - m, top});
    // The check for children comes first because front() on an empty list is undefined. The
    // content size is unscaled, so the scale is applied here; half the bubble plus the margin
    // keeps it wholly inside the corner.
    if (Node* menu = scene->getChildByTag(MapTag::kSettingsMenu); menu && !menu->getChildren().empty()) {
        const Size settings = menu->getChildren().front()->getContentSize();
        place(MapTag::kSettingsMenu,
              {window.width - settings.width * scale / 2 - m, settings.height * scale / 2 + m});
    }
}

void MapScene::refreshTabs() {
    Scene* scene = runningScene();
    if (!scene) {
        return;
    }
    Node* token = tabItem(*scene, MapTag::kTokenMenu, MapTag::kTokenItem);
    if (auto* count = token ? dynamic_cast<Label*>(token->getChildByTag(MapTag::kTokenCount)) : nullptr) {
        count->setString(string_format("%d", GameData.tokens));
    }
    if (auto* timer = token ? dynamic_cast<Label*>(token->getChildByTag(MapTag::kTokenTimer)) : nullptr) {
        const std::string left = GameData.GetTimeRemainingUntilNextToken();
        // An empty time means no token is being waited for.
        timer->setString(left.empty() ? "Full" : left);
    }
    Node* messages = tabItem(*scene, MapTag::kMessagesMenu, MapTag::kMessagesItem);
    if (auto* count =
            messages ? dynamic_cast<Label*>(messages->getChildByTag(MapTag::kMessageCount)) : nullptr) {
        // Written even while the tab is hidden, so the number is already right when
        // showFacebookButton brings it up.
        count->setString(string_format("%d", static_cast<int>(GameData.notifications.size())));
    }
}

void MapScene::pollWorkerFlags() {
    // exchange reads and clears in one step. With a separate read and write, a flag raised by
    // another thread in between would be wiped unseen.
    if (GameData.userDataUpdated.exchange(false)) {
        onRefreshSceneAsk();
    }
    // Taken once: a sign-out (also the one that starts every sign-in) raises it too, and the
    // tab shown follows who is signed in, not that the list changed.
    if (GameData.notificationsUpdated.exchange(false)) {
        showFacebookButton(!GameData.HasFacebookInfo());
    }
}

void MapScene::showFacebookButton(bool show) {
    Scene* scene = runningScene();
    if (!scene) {
        return;
    }
    const auto setTab = [scene](int menuTag, int itemTag, bool shown, Size size) {
        Node* menu = scene->getChildByTag(menuTag);
        auto* item = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
        if (!item) {
            return;
        }
        menu->setVisible(shown);
        item->setEnabled(shown);
        // The hidden tab's item is emptied too, leaving no area to press where the two tabs
        // overlap. The size given back is unscaled because the menu around the item carries the
        // scale.
        item->setContentSize(size);
    };
    setTab(MapTag::kSignInMenu, MapTag::kSignInItem, show, show ? buttonSize : Size());
    setTab(MapTag::kMessagesMenu, MapTag::kMessagesItem, !show, show ? Size() : buttonSize);
}

void MapScene::onTokenClick(Node*) {
    MapSocial::sendRequestForTokens();
}

void MapScene::OnAskTokens() {
    Log::print("ask for tokens...");
    MapSocial::sendRequestForTokens();
}

void MapScene::OnDoNothing() {}

void MapScene::onFacebookOrMessagesClick(Node*) {
    Log::print("onFacebookOrMessagesClick...");
    // What happens depends on who is signed in at the moment of the press, not on which tab was
    // pressed.
    if (!MapSocial::hasFacebookInfo()) {
        Log::print("Fb Login...");
        MapSocial::login();
        return;
    }
    Log::print("Message list...");
    if (GameData.notifications.empty()) {
        MessageBox("You have no messages.", "No Messages.");
        return;
    }
    Scene* scene = runningScene();
    const float smaller = std::min(GameData.portraitSize.width, GameData.landscapeSize.height);
    const int shortSide = static_cast<int>(smaller) - 30;
    // Rounds down to a multiple of 9: a shorter side of 640 leaves 610 after the 30 taken off, and
    // 610 - 7 gives 603.
    const int side = shortSide - shortSide % 9;
    auto list = scene ? MapSocial::createMessageList(side, *this, [this] { onCloseMessageList(); }) : nullptr;
    // Nothing has been paused yet, so giving up here leaves the map answering touches.
    if (!list) {
        return;
    }
    const Size window = Director::instance().getWinSize();
    // Centres the list by its lower left corner, on whole points: a side of 603 in a window 1000
    // wide gives 198, not 198.5.
    list->setPosition(static_cast<float>(static_cast<int>(window.width / 2 - static_cast<float>(side) / 2)),
                      static_cast<float>(static_cast<int>(window.height / 2 - static_cast<float>(side) / 2)));
    scene->addChild(list, 999, MapTag::kMessageList);
    MapSocial::setUpMessageList(*list);
    // Paused listeners and popupOpen go together, and onCloseMessageList, handed to the list
    // above, undoes both. Setting them only once the list is in the scene means there is something
    // to close.
    Director::instance().getEventDispatcher().pauseEventListenersForTarget(this);
    popupOpen = true;
}

void MapScene::onCloseMessageList() {
    Director::instance().getEventDispatcher().resumeEventListenersForTarget(this);
    popupOpen = false;
}

void MapScene::OnFbStateChanged() {
    Log::print("OnFbStateChanged...");
    const bool signedIn = MapSocial::hasFacebookInfo();
    if (signedIn) {
        Log::print("FacebookHelper::IsLoggedIn...start the data update checks");
        startSocialDownloads();
    } else {
        Log::print("Not logged in!!!!");
    }
    // Runs on signing in and on signing out alike; the argument is reversed because true stands
    // for the sign-in tab.
    showFacebookButton(!signedIn);
}

void MapScene::onRefreshSceneAsk() {
    Log::print("onRefreshSceneAsk...");
    MessageBoxEx("Your game data has been updated from the server. Would you like to see it now?",
                 "Game Data Updated", "event_message_refresh_yes", "event_message_refresh_no");
}

void MapScene::OnRefreshYes() {
    onRefreshScene();
}

// Nothing to put back: pollWorkerFlags cleared the flag before asking, so the question returns
// only when it is raised again.
void MapScene::OnRefreshNo() {}

void MapScene::onRefreshScene() {
    // Locks, stars and colours are read while the buttons are being built, so new data shows on
    // them only through a newly built map.
    SceneTable::replaceWith(SceneId::Map);
}

void MapScene::onSettings(Node*) {
    // The observers are removed and the scroll is saved while this map is still the current scene;
    // replacing it comes last because the map may not outlive that.
    removeObservers();
    GameData.SaveMapScrollY();
    SceneTable::replaceWith(SceneId::Settings);
}
