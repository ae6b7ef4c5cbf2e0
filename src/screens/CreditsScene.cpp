#include "screens/CreditsScene.h"
#include "app/LayoutUnit.h"

#include <algorithm>

#include "app/LabelFit.h"
#include "app/SceneParts.h"
#include "app/SceneTable.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ForwardingTouchListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "screens/CreditRows.h"
#include "state/CGameData.h"

namespace {

constexpr Color4B kBlue{0, 100, 180, 255};
constexpr Color3B kTitleColour{0, 50, 150};
constexpr Color3B kTextColour{50, 80, 130};
constexpr Color3B kLinkColour{0, 110, 220};
constexpr Color3B kPressed{215, 228, 245};

// Measures in layout units.
constexpr float kRowHeight = 70;
constexpr float kRowGap = 8;
constexpr float kSideMargin = 14;
constexpr float kTextInset = 16;
constexpr float kHeaderRoom = 80;
// The least room above the first line, between the lines and below the last.
constexpr float kLineGap = 4;
constexpr float kTitleScale = 0.7f;
constexpr float kCreditLineScale = 0.55f;
// The row image's shadow along its lower edge, a share of its height, lies outside the card.
constexpr float kShadowShare = 0.06f;

// The height of a line of the credits' font at this scale, as a row shows it.
float lineHeight(float scale) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), "A");
    return label->getContentSize().height * scale;
}

// Each card and the middles of its three lines. The font's height for the layout unit differs
// between profiles, so the lines are placed by their own height: as much room above the first
// as below the last and as between them, the card growing when they would not fit.
struct CardLayout {
    float height = 0;
    float lineYs[3] = {};
};

CardLayout cardLayout() {
    const float heights[3] = {lineHeight(kTitleScale), lineHeight(kCreditLineScale),
                              lineHeight(kCreditLineScale)};
    const float text = heights[0] + heights[1] + heights[2];
    CardLayout card;
    card.height = std::max(kRowHeight * u(), (text + 4 * kLineGap * u()) / (1 - kShadowShare));
    const float shadow = kShadowShare * card.height;
    const float gap = (card.height - shadow - text) / 4;
    float top = card.height;
    for (int line = 0; line < 3; ++line) {
        top -= gap;
        card.lineYs[line] = top - heights[line] / 2;
        top -= heights[line];
    }
    return card;
}

// A line of a credit in the game's bitmap font, cut to the card's width.
void addLine(Node& card, const std::string& text, float y, float scale, Color3B colour, float room) {
    if (text.empty()) {
        return;
    }
    auto label = rowLine(text, scale, colour, room);
    label->setPosition(kTextInset * u(), y);
    card.addChild(label, 2);
}

}  // namespace

std::shared_ptr<Scene> CreditsScene::scene() {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<CreditsScene>());
    return scene;
}

Node* CreditsScene::getContainer() const {
    return container.get();
}

void CreditsScene::onEnter() {
    Layer::onEnter();
    setKeyboardEnabled(true);
    tileScale = SceneParts::sceneTileScale();
    touches = ScrolledMenuTouches(4 * u());

    AudioEngine& audio = Audio::get();
    audio.setBackgroundMusicVolume(GameData.get_MusicOn() ? GameData.musicVolume : 0.0f);
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic("Audio/One Sly Move.mp3", true);
    }

    const Size window = Director::instance().getWinSize();
    const float side = 1.1f * std::max(window.width, window.height);
    addChild(LayerColor::create(kBlue, side, side), -5, kBackdrop);
    headerBar = LayerColor::create(kBlue, side, 40 * u());
    addChild(headerBar, 1);
    headerFade = LayerGradient::create(kBlue, {0, 100, 180, 0});
    headerFade->setContentSize({side, 40 * u()});
    addChild(headerFade, 1);
    titleShadow = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_3), "Credits");
    titleShadow->setColor({0, 0, 0});
    addChild(titleShadow, 1);
    title = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_3), "Credits");
    addChild(title, 1);
    loadCredits();

    if (Node* scene = getParent()) {
        auto back =
            SceneParts::bubbleButton(0.21f, 0.21f, tileScale, [this](Node* sender) { onBack(sender); });
        SceneParts::addBubbleCaption(*back, "Back", tileScale, 0.5f);
        scene->addChild(Menu::create(back), 62, kBackMenu);
    }
    touchListener = forwardTouches(std::static_pointer_cast<CreditsScene>(shared_from_this()), false,
                                   &CreditsScene::touchBegan, &CreditsScene::touchMoved,
                                   &CreditsScene::touchEnded, &CreditsScene::touchCancelled);
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    scheduleUpdate();
    lastWinSize = {};
    update(0);
}

void CreditsScene::onExit() {
    if (touchListener) {
        Director::instance().getEventDispatcher().removeEventListener(touchListener);
        touchListener.reset();
    }
    Layer::onExit();
}

void CreditsScene::loadCredits() {
    const std::vector<CreditRow> rows = creditRows(GameData.siteUrl);
    rowCount = rows.size();
    // The cards are as wide as the launch window's shorter side allows; the screen is drawn at
    // the scale that fits them across the window.
    const float width = SceneParts::roomAroundBoard({}, false).width;
    const float card = width - 2 * kSideMargin * u();
    const CardLayout lines = cardLayout();
    const float pitch = lines.height + kRowGap * u();
    const float height = pitch * static_cast<float>(rows.size() + 1) + kHeaderRoom * u();
    container = LayerColor::create({0, 0, 0, 0}, width, height);
    const Size window = Director::instance().getWinSize();
    scrollView = ScrollView::create({width, std::max(window.width, window.height)}, container);
    scrollView->setDirection(ScrollView::Direction::Vertical);
    scrollView->setBounceable(true);
    addChild(scrollView, -4, kScrollView);

    const std::string image = GameData.getResourcePath("Social/row.png");
    const float room = card - 2 * kTextInset * u();
    for (size_t r = 0; r < rows.size(); ++r) {
        const CreditRow& row = rows[r];
        auto pressed = SceneParts::stretchedImage(image, card, lines.height);
        pressed->setColor(row.link.empty() ? Color3B::white() : kPressed);
        auto item = MenuItemSprite::create(SceneParts::stretchedImage(image, card, lines.height), pressed,
                                           nullptr, [this](Node* sender) { onCredits(sender); });
        item->setTag(static_cast<int>(r));
        addLine(*item, row.title, lines.lineYs[0], kTitleScale, kTitleColour, room);
        addLine(*item, row.second, lines.lineYs[1], kCreditLineScale, kTextColour, room);
        addLine(*item, row.third, lines.lineYs[2], kCreditLineScale,
                row.link.empty() ? kTextColour : kLinkColour, room);
        auto menu = Menu::create(item);
        menu->setEnabled(false);
        menu->setPosition(width / 2,
                          height - kHeaderRoom * u() - pitch * static_cast<float>(r) - lines.height / 2);
        container->addChild(menu);
    }
}

void CreditsScene::onCredits(Node* sender) {
    const int row = sender->getTag();
    const std::vector<CreditRow> rows = creditRows(GameData.siteUrl);
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) {
        Log::print("Error: onCredits ID: %d is out of range.", row);
        return;
    }
    const std::string& link = rows[static_cast<size_t>(row)].link;
    if (!link.empty()) {
        OSHelper::openURL(link);
    }
}

void CreditsScene::onBack(Node*) {
    SceneTable::replaceWith(SceneId::Settings);
}

void CreditsScene::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) {
        onBack(nullptr);
    }
}

void CreditsScene::update(float) {
    const Size window = Director::instance().getWinSize();
    if (window.width != lastWinSize.width || window.height != lastWinSize.height) {
        lastWinSize = window;
        layOut(window);
    }
}

void CreditsScene::layOut(Size screen) {
    const int w = static_cast<int>(screen.width);
    const int h = static_cast<int>(screen.height);
    Log::print(w > h ? "landscape mode %d x %d" : "portrait mode %d x %d", w, h);
    // The rows are as wide as the launch window's shorter side: the screen is drawn at the scale
    // that fits them across the window's shorter side; `window` is the window in its own units.
    Node* scene = getParent();
    const float around = SceneParts::roomAroundBoard({}, false).width;
    const Size window = scene ? SceneParts::fitToWindow(*scene, {around, around}, screen) : screen;
    setContentSize(window);
    const float side = 1.1f * std::max(window.width, window.height);
    if (Node* backdrop = getChildByTag(kBackdrop)) {
        backdrop->setContentSize({side, side});
    }
    headerBar->setContentSize({side, 40 * u()});
    headerFade->setContentSize({side, 40 * u()});
    if (Node* back = scene ? scene->getChildByTag(kBackMenu) : nullptr) {
        back->setPosition(60 * u(), window.height - 30 * u());
    }
    headerBar->setPosition(0, window.height - 40 * u());
    headerFade->setPosition(0, window.height - 80 * u());
    // The column of cards stands in the middle of the window.
    const float listWidth = container->getContentSize().width;
    scrollView->setPosition((window.width - listWidth) / 2, 0);
    scrollView->setViewSize({listWidth, window.height});
    scrollView->setContentOffset({0, window.height - container->getContentSize().height});
    titleShadow->setPosition(window.width / 2 + 2 * u(), window.height - 30 * u());
    title->setPosition(window.width / 2, window.height - 28 * u());
}

bool CreditsScene::touchBegan(Touch* touch, Event*) {
    // Rows under the header are hidden, so they do not take taps (the screen may be drawn scaled).
    const Size window = Director::instance().getWinSize();
    const float header = 80 * u() * (getParent() ? getParent()->getScaleY() : 1.0f);
    touches.began(*container, Rect(0, 0, window.width, window.height - header), touch->getLocation());
    return true;
}

void CreditsScene::touchMoved(Touch* touch, Event*) {
    touches.moved(touch->getLocation());
}

void CreditsScene::touchEnded(Touch*, Event*) {
    touches.ended();
}

void CreditsScene::touchCancelled(Touch*, Event*) {
    touches.cancelled();
}
