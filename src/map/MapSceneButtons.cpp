#include <algorithm>

#include "app/LayoutUnit.h"
#include "engine/ColorBrightness.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "map/LevelNumbers.h"
#include "map/MapScene.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr const char* kButtonImage = "Map/map_button.png";
using LevelNumbers::kFirstBonusLevel;

std::shared_ptr<Sprite> buttonImage() {
    return Sprite::create(GameData.getResourcePath(kButtonImage));
}

std::shared_ptr<Sprite> tintedButtonImage(Color3B colour) {
    auto image = buttonImage();
    if (image) {
        image->setColor(colour);
    }
    return image;
}

// The pressed look: the disc a shade darker, pushed down onto its shadow.
std::shared_ptr<Sprite> pressedButtonImage(Color3B colour) {
    return tintedButtonImage(adjustColorBrightNess(colour, 0.8f));
}

// How far a pressed disc sinks, in the button's own points.
constexpr float kPressedSink = 3.0f;

void addNumberLabels(MenuItemSprite& item, const std::string& text, float largestScale) {
    const Size size = item.getContentSize();
    // A long word is narrowed to fit across the disc.
    const float width =
        Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text)->getContentSize().width;
    const float scale = width > 0 ? std::min(largestScale, 0.8f * size.width / width) : largestScale;
    auto shadow = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
    shadow->setScale(scale);
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(120);
    shadow->setPosition(size.width / 2 + u(), 0.3f * size.height + 4 * u());
    item.addChild(shadow, 3);
    auto number = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
    number->setScale(scale);
    number->setPosition(size.width / 2, 0.3f * size.height + 5 * u());
    item.addChild(number, 3);
}

void addPadlock(MenuItemSprite& item) {
    auto padlock = Sprite::create(GameData.getResourcePath("Buttons/padlock.png"));
    if (!padlock) {
        return;
    }
    const Size size = item.getContentSize();
    // Above the word, clear of it: the word reads whole and the lock shows what holds the level.
    padlock->setPosition(0.5f * size.width, 0.74f * size.height);
    padlock->setScale(0.3f);
    item.addChild(padlock, 4);
}

}  // namespace

void MapScene::addPlayButton(int id, Vec2 position, Color3B colour, bool locked) {
    // A locked level shows its grey: the white of the bare disc would swallow its white number.
    auto item = MenuItemSprite::create(tintedButtonImage(colour), pressedButtonImage(colour),
                                       tintedButtonImage(colour), [this](Node* sender) { onPlay(sender); });
    item->setTag(id);
    item->setEnabled(!locked);
    item->setScale(0.5f);
    if (Node* pressed = item->getSelectedImage()) {
        pressed->setPosition(0, -kPressedSink * u());
    }
    if (id >= kFirstBonusLevel) {
        addNumberLabels(*item, "Bonus", 1.6f * 0.8f);
        if (locked) {
            addPadlock(*item);
        }
        item->setScale(0.65f);
    } else {
        addNumberLabels(*item, string_format("%d", id), 1.6f);
    }
    if (!locked) {
        const CLevelData record = GameData.GetLevel(id);
        addStars(position, item->getBoundingBox().size, record.stars);
        const Color3B bubbleColour = adjustColorBrightNess(colour, 1.5f);
        if (id == GameData.highestUnlockedLevel) {
            addBombPotionBubbles(*item, bubbleColour);
            addProfessor(position, item->getBoundingBox().size);
        } else {
            addPotionBubbles(*item, bubbleColour, record.stars);
        }
    }
    // The map presses its buttons itself (onTouchBegan), so their menus take no touches.
    auto menu = Menu::create(item);
    menu->setEnabled(false);
    menu->setPosition(position);
    addButtonSurround(*menu, *item, !locked && id == GameData.highestUnlockedLevel);
    levelButtons.push_back(item.get());
    addChild(menu, 999);
}

MenuItemSprite* MapScene::getLevelButton(int level) const {
    for (MenuItemSprite* button : levelButtons) {
        if (button->getTag() == level) {
            return button;
        }
    }
    return nullptr;
}

void MapScene::addStars(Vec2 position, Size size, int stars) {
    const float y = static_cast<float>(static_cast<int>(position.y - size.height / 2));
    for (int n = 0; n < 3; ++n) {
        auto shadow = Sprite::create(GameData.getResourcePath("star.png"));
        auto star = Sprite::create(GameData.getResourcePath("star.png"));
        if (!shadow || !star) {
            return;
        }
        const float d = static_cast<float>(static_cast<int>(star->getContentSize().width / 2));
        const float x = static_cast<float>(static_cast<int>(position.x + static_cast<float>(n - 1) * d));
        shadow->setColor({0, 0, 0});
        shadow->setOpacity(100);
        shadow->setScale(0.4f);
        shadow->setPosition(x + u(), y - u());
        addChild(shadow, 1000);
        star->setScale(0.4f);
        star->setPosition(x, y);
        star->setVisible(stars > n);
        addChild(star, 1000);
    }
}

void MapScene::addProfessor(Vec2 position, Size size) {
    auto professor = Sprite::create(GameData.getResourcePath("Professor/professor_leaning.png"));
    auto shadow = Sprite::create(GameData.getResourcePath("Professor/professor_leaning.png"));
    auto star = Sprite::create(GameData.getResourcePath("star.png"));
    if (!professor || !shadow) {
        return;
    }
    professor->setScale(0.5f);
    const Size box = professor->getBoundingBox().size;
    const float pw = static_cast<float>(static_cast<int>(box.width));
    const float ph = static_cast<float>(static_cast<int>(box.height));
    // He stands beside the button, clear of it and of the outer stars below it (each outer star's
    // middle lies half the star's image out, and the star is drawn at 0.4 of it), leaning towards
    // it from the side with more room.
    const float stars = star ? star->getContentSize().width / 2 + 0.2f * star->getContentSize().width : 0.0f;
    const float reach = std::max(size.width / 2, stars) + 3 * u() + pw / 2;
    const float y = position.y + 0.08f * ph;
    const auto clearOfSigns = [&](float x) {
        const Rect spot(x - pw / 2, y - ph / 2, pw, ph);
        return std::none_of(signBoxes.begin(), signBoxes.end(),
                            [&](const Rect& sign) { return sign.intersectsRect(spot); });
    };
    bool onTheLeft = position.x > getContentSize().width / 2;
    // A sign on that side leaves him the other.
    if (!clearOfSigns(position.x + (onTheLeft ? -reach : reach))) {
        onTheLeft = !onTheLeft;
    }
    professor->setPosition(position.x + (onTheLeft ? -reach : reach), y);
    professor->setFlippedX(!onTheLeft);
    shadow->setColor({0, 0, 0});
    shadow->setOpacity(100);
    shadow->setScale(0.515f);
    shadow->setFlippedX(!onTheLeft);
    shadow->setPosition(professor->getPosition() + Vec2(u(), 0));
    addChild(shadow, 1001);
    addChild(professor, 1001);
}
