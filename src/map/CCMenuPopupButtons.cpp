// The popup's buttons: coloured bubbles made from the gray popup image, the menu of each kind,
// the tilted Bonus with its lantern, and the close button.
#include "app/SceneParts.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "engine/TextureSource.h"
#include "map/CCMenuPopup.h"
#include "map/LevelNumbers.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Builds the panel's menus and hangs them on the popup at fractions of its content size, so they
// follow it as it grows and wobbles. The popup's kind picks one button menu during set-up, and the
// corner close button follows for each kind. Coloured buttons share one helper that sets their
// scale and starts their motion. A press calls a member function of this popup, which ends in
// pop() directly or by way of a choice or a dismissal. The menus' tags matter: the closing code
// uses them to switch the menus off.
constexpr float kButtonScaleX = 0.3f;
constexpr float kButtonScaleY = 0.15f;
constexpr float kCloseScale = 0.15f;
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kGreenPressed{0, 220, 0};
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kRedPressed{225, 0, 0};

}  // namespace

void CCMenuPopup::addSimpleBubbleMotion(Node& item, float sx, float sy) {
    auto breathe = Spawn::create(Sequence::create(ScaleTo::create(0.55f, sx * 1.02f, sy * 0.98f),
                                                  ScaleTo::create(0.65f, sx * 0.98f, sy * 1.02f)),
                                 Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1)));
    item.runAction(RepeatForever::create(Repeat::create(breathe, 2)));
}

std::shared_ptr<MenuItemSprite> CCMenuPopup::addColouredButton(const std::string& text, Color3B normal,
                                                               Color3B selected,
                                                               void (CCMenuPopup::*action)(Node*)) {
    auto item = SceneParts::panelButton(SceneParts::panelButtonImage(), text, normal, selected,
                                        [this, action](Node* sender) { (this->*action)(sender); });
    // A null button is passed on; addButtonMenu skips it and the other callers test for it.
    if (!item) {
        return nullptr;
    }
    item->setScale(kButtonScaleX, kButtonScaleY);
    addSimpleBubbleMotion(*item, kButtonScaleX, kButtonScaleY);
    return item;
}

void CCMenuPopup::addButtonMenu(std::shared_ptr<MenuItemSprite> left, std::shared_ptr<MenuItemSprite> right) {
    auto menu = Menu::create();
    // The right item is null for one-button menus, and either is null when its button could not be
    // made. The menu is added under its tag even if it stays empty.
    for (const auto& item : {left, right}) {
        if (item) {
            menu->addChild(item);
        }
    }
    menu->alignItemsHorizontallyWithPadding(10 * GameData.layoutScale);
    menu->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.15f);
    addChild(menu, 1, kButtonMenuTag);
}

void CCMenuPopup::addStartMenu() {
    auto play = addColouredButton("Play", kGreen, kGreenPressed, &CCMenuPopup::pop);
    if (play) {
        // Both images get the same opacity, so a press changes the colour but not how much shows
        // through.
        play->getNormalImage()->setOpacity(200);
        play->getSelectedImage()->setOpacity(200);
    }
    addButtonMenu(play);
}

void CCMenuPopup::addRetryNextMenu() {
    addButtonMenu(addColouredButton("Retry", {255, 190, 0}, {255, 160, 0}, &CCMenuPopup::OnRetryLevel),
                  addColouredButton("Next", kGreen, kGreenPressed, &CCMenuPopup::OnNextLevel));
    if (LevelNumbers::offersBonus(GameData.currentLevel)) {
        addBonusMenu();
    }
}

void CCMenuPopup::addQuitRestartMenu() {
    addButtonMenu(addColouredButton("No", kRed, kRedPressed, &CCMenuPopup::closeMenu),
                  addColouredButton("Yes", kGreen, kGreenPressed, &CCMenuPopup::pop));
}

void CCMenuPopup::addConfirmPowerUpMenu() {
    // Just the two power-up questions lead here, so a kind other than kUseShuffle means undo.
    addButtonMenu(addColouredButton("No", kRed, kRedPressed, &CCMenuPopup::closeMenu),
                  addColouredButton(
                      "Yes", kGreen, kGreenPressed,
                      kind == kUseShuffle ? &CCMenuPopup::OnConfirmShuffle : &CCMenuPopup::OnConfirmUndo));
}

void CCMenuPopup::addLockedPowerUpMenu() {
    addButtonMenu(addColouredButton("OK", kGreen, kGreenPressed, &CCMenuPopup::closeMenu));
}

void CCMenuPopup::addUnLockedPowerUpMenu() {
    // Dismissing the notice carries on with the end of the completed level.
    endLevelOnClose = true;
    // With the flag set, closeMenu pops without setting closedByButton or calling closeCallback.
    // The corner button goes through closeMenu too, so both ways out lead to endLevel.
    addButtonMenu(addColouredButton("OK", kGreen, kGreenPressed, &CCMenuPopup::closeMenu));
}

void CCMenuPopup::addBonusMenu() {
    auto bonus = addColouredButton("Bonus", {255, 120, 0}, {255, 80, 0}, &CCMenuPopup::OnBonusLevel);
    if (!bonus) {
        return;
    }
    if (auto lantern = Sprite::create(GameData.getResourcePath("Map/light.png"))) {
        // Cancels the button's uneven scale, which the lantern inherits as its child: 0.5 / 0.3 by
        // 0.5 / 0.15 comes out at 0.5 both ways on the panel.
        lantern->setScale(0.5f / bonus->getScaleX(), 0.5f / bonus->getScaleY());
        lantern->setAnchorPoint({0, 0});
        lantern->setPosition(0.8f * bonus->getBoundingBox().size.width,
                             0.5f * lantern->getBoundingBox().size.height);
        const std::string glowImage = GameData.getResourcePath("Map/light_glow.png");
        if (auto halo = Sprite::create(glowImage)) {
            // The same anchor as the tinted glow below keeps both on one spot, this one behind the
            // lantern and the other in front.
            halo->setAnchorPoint({0.19f, -0.02f});
            halo->setScale(0.75f);
            lantern->addChild(halo, -1);
        }
        if (auto glow = Sprite::create(glowImage)) {
            glow->setColor({255, 255, 150});
            glow->setAnchorPoint({0.19f, -0.02f});
            lantern->addChild(glow, 1);
        }
        bonus->addChild(lantern, -1);
    }
    bonus->setRotation(20);
    auto menu = Menu::create(bonus);
    // To the right of the centre and at 0.3 of the height, above the row of buttons at 0.15.
    menu->setPosition(getContentSize().width * 0.5f + 0.9f * bonus->getBoundingBox().size.width,
                      getContentSize().height * 0.3f);
    addChild(menu, 1, kBonusMenuTag);
}

void CCMenuPopup::addCloseMenu() {
    // Leaving the result is a destination of its own, so its corner button must not go through
    // closeMenu, which would give the owner's touches back at once and call closeCallback.
    const auto action = kind == kLevelResult ? &CCMenuPopup::onMapScene : &CCMenuPopup::closeMenu;
    auto item = SceneParts::panelCloseButton([this, action](Node* sender) { (this->*action)(sender); });
    if (!item) {
        return;
    }
    item->setScale(kCloseScale);
    addSimpleBubbleMotion(*item, kCloseScale, kCloseScale);
    auto menu = Menu::create(item);
    menu->setPosition(getContentSize().width * 0.9f, getContentSize().height * 0.9f);
    addChild(menu, 1, kCloseMenuTag);
}
