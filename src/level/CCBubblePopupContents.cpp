// What a bubble shows: the goals, the titles and the professor, the failure bubble's buttons
// and the free reward after seven failures in a row. Places are fractions of the bubble's size;
// texts keep their font's size whatever small bubble they sit on.
#include <string>
#include <vector>

#include "board/GameVocabulary.h"
#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkewTo.h"
#include "engine/Spawn.h"
#include "level/CCBubblePopup.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr Color3B kTextColour{0, 50, 150};
constexpr uint8_t kTextOpacity = 200;
constexpr int kFirstBonusLevel = 1000;
constexpr float kBonusTitleScale = 0.7f;
constexpr int kFailuresBeforeReward = 7;
constexpr float kGoalBubbleScale = 0.19f;
constexpr float kGoalPlaceXs[] = {0.3f, 0.7f, 0.5f};
constexpr float kRewardBubbleScale = 0.32f;
// The professor of the titles; the goals leave him less room.
constexpr float kProfessorScale = 1.2f;
// Sparkles "forever": a repeat count no session reaches.
constexpr unsigned kPracticallyForever = 1000000;

const char* const kColourNames[] = {"Red", "Yellow", "Blue", "Green", "Orange", "Purple"};

bool levelHasTimeLimit() {
    return GameData.secondsLeft >= 0;
}

bool isBonusLevel() {
    return GameData.currentLevel >= kFirstBonusLevel;
}

// A level's number as the player knows it: bonus levels count from 1.
int shownLevelNumber() {
    return isBonusLevel() ? GameData.currentLevel - (kFirstBonusLevel - 1) : GameData.currentLevel;
}

Vec2 placeIn(const Node& node, float x, float y) {
    const Size size = node.getContentSize();
    return {size.width * x, size.height * y};
}

// A text of the bubbles at `scale` of its font's size, in the colour of the level screens.
LabelPtr addText(Node& parent, const std::string& text, eFontSize size, Vec2 at, float scale) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(size), text);
    label->setColor(kTextColour);
    label->setOpacity(kTextOpacity);
    label->setScale(scale);
    label->setPosition(at);
    parent.addChild(label, 2);
    return label;
}

SpritePtr addPicture(Node& parent, const std::string& image, Vec2 at, float scale, int z = 1) {
    auto picture = Sprite::create(GameData.getResourcePath(image));
    if (picture) {
        picture->setPosition(at);
        picture->setScale(scale);
        parent.addChild(picture, z);
    }
    return picture;
}

// The professor with a black copy of himself behind him as his shadow.
void addProfessor(Node& bubble, const std::string& image, Vec2 at, float scale, bool mirrored) {
    const float offset = GameData.layoutScale;
    if (auto shadow = addPicture(bubble, image, at + Vec2(offset, -offset), 1.03f * scale, 0)) {
        shadow->setColor(Color3B::black());
        shadow->setOpacity(100);
        shadow->setFlippedX(mirrored);
    }
    if (auto professor = addPicture(bubble, image, at, scale)) {
        professor->setFlippedX(mirrored);
    }
}

// "popup.png" squeezed to (sx, sy), with a content size to match, for a button's image.
SpritePtr bubbleImage(float sx, float sy, Color3B tint, uint8_t opacity) {
    auto image = Sprite::create(GameData.getResourcePath("popup.png"));
    if (image) {
        const Size size = image->getContentSize();
        image->setScale(sx, sy);
        image->setContentSize({size.width * sx, size.height * sy});
        image->setColor(tint);
        image->setOpacity(opacity);
    }
    return image;
}

struct ButtonLook {
    float sx;
    float sy;
    Color3B normal;
    Color3B pressed;
    uint8_t opacity;
};

std::shared_ptr<MenuItemSprite> bubbleButton(const ButtonLook& look, MenuItem::Callback callback) {
    auto normal = bubbleImage(look.sx, look.sy, look.normal, look.opacity);
    auto pressed = bubbleImage(look.sx, look.sy, look.pressed, look.opacity);
    if (!normal || !pressed) {
        return nullptr;
    }
    return MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
}

void addSimpleBubbleMotion(Node& item, float sx, float sy) {
    auto breathe = Sequence::create(ScaleTo::create(0.55f, 1.02f * sx, 0.98f * sy),
                                    ScaleTo::create(0.65f, 0.98f * sx, 1.02f * sy));
    auto lean = Sequence::create(SkewTo::create(0.8f, -1, -1), SkewTo::create(0.7f, 1, 1));
    item.runAction(RepeatForever::create(Spawn::create(breathe, lean)));
}

// The goal line of a level with one goal: what there is to do and how much of it.
std::string goalLine(int goalIndex, int count) {
    if (goalIndex == GoalIndex::kPoison) {
        return string_format("Bring down %d Poisons", count);
    }
    if (goalIndex >= GoalIndex::kRed && goalIndex <= GoalIndex::kViolet) {
        return string_format("Collect %d %s Potions", count, kColourNames[goalIndex - GoalIndex::kRed]);
    }
    if (goalIndex == GoalIndex::kFrozen) {
        return string_format("Unlock %d Frozen Potions", count);
    }
    if (goalIndex == GoalIndex::kBlocked) {
        return string_format("Unlock %d Blocked Potions", count);
    }
    return string_format("Use %d Super Potions", count);
}

std::vector<int> shownGoals() {
    std::vector<int> goals;
    for (int index = 0; index < GoalIndex::kCount; ++index) {
        if (GameData.levelGoals[index] > 0) {
            goals.push_back(index);
        }
    }
    return goals;
}

// The free reward of the seventh failure in a row, counted and saved; answers its name.
const char* grantFreeReward() {
    const int draw = GameData.randomSource.below(20);
    const char* name = "Continue";
    if (draw < 10) {
        name = "Undo";
        GameData.database->SetVarAsInt("undos", ++GameData.undos);
    } else if (draw < 16) {
        name = "Shuffle";
        GameData.database->SetVarAsInt("shuffles", ++GameData.shuffles);
    } else {
        GameData.database->SetVarAsInt("continues", ++GameData.continues);
    }
    GameData.failedInARow = 0;
    GameData.database->SetVarAsInt("failedinarow", 0);
    if (GameData.tokens == 1) {
        GameData.AddToken();
    }
    return name;
}

}  // namespace

void CCBubblePopup::addGoals() {
    const std::vector<int> goals = shownGoals();
    const float y = getContentSize().height / 1.4f;
    size_t place = goalKinds_ == 1 ? 2 : 0;
    for (int index : goals) {
        if (place >= std::size(kGoalPlaceXs)) {
            break;
        }
        const Vec2 point{getContentSize().width * kGoalPlaceXs[place++], y};
        addGoalBubble(*this, GoalIndex::panelTag(index), GameData.levelGoals[index], point);
    }
}

void CCBubblePopup::addGoalBubble(Sprite& popup, int goalTag, int count, Vec2 point) {
    auto goalBubble = Sprite::create(GameData.getResourcePath("popup.png"));
    if (!goalBubble) {
        return;
    }
    goalBubble->setPosition(point);
    goalBubble->setScale(kGoalBubbleScale);
    goalBubble->setCascadeOpacityEnabled(true);
    const Size size = goalBubble->getContentSize();
    if (auto picture = goalPicture(goalTag - GoalIndex::kFirstPanelTag, 0.6f * size.width)) {
        picture->setPosition(size.width / 2, 0.6f * size.height);
        picture->setOpacity(200);
        goalBubble->addChild(picture, 1, goalTag);
    }
    addText(*goalBubble, string_format("%d", count), FONT_SIZE_1, placeIn(*goalBubble, 0.5f, 0.25f),
            0.8f * textScale_ / kGoalBubbleScale);
    addSimpleBubbleMotion(*goalBubble, kGoalBubbleScale, kGoalBubbleScale);
    popup.addChild(goalBubble, 1, kGoalBubbleTag);
}

// The picture of a goal, `width` wide (frozen and blocked cells a little smaller).
std::shared_ptr<Node> CCBubblePopup::goalPicture(int goalIndex, float width) {
    std::shared_ptr<Sprite> picture;
    float fraction = 1.0f;
    if (goalIndex == GoalIndex::kBlocked || goalIndex == GoalIndex::kFrozen) {
        picture = Sprite::create(GameData.getResourcePath(
            goalIndex == GoalIndex::kBlocked ? "Potions/block2.png" : "Potions/ice.png"));
        fraction = 0.9f;
    } else if (goalIndex == GoalIndex::kSuperUsed) {
        picture = CCPotion::create("red_potion.png", CellCode::kRed, PotionType::kSuper, 1.0f);
    } else if (CCBubblePopupScene* scene = levelScene()) {
        picture = scene->addTile(GoalIndex::kCodes[goalIndex], Vec2{}, PotionType::kNormal);
    }
    if (!picture) {
        return nullptr;
    }
    // The level scene may have placed its new potion on the board already.
    picture->removeFromParent();
    picture->setScale(fraction * width / picture->getContentSize().width);
    return picture;
}

void CCBubblePopup::addLabel(Sprite& sprite) {
    switch (kind_) {
        case kGoals:
            addGoalsLabels(sprite);
            break;
        case kCompleted:
            addCompletedLabels(sprite);
            break;
        case kFailed:
            addFailedLabels(sprite);
            break;
        case kShuffling:
            addShufflingLabels(sprite);
            break;
        default:
            break;
    }
}

void CCBubblePopup::addGoalsLabels(Sprite& sprite) {
    const std::vector<int> goals = shownGoals();
    if (goalKinds_ > 1) {
        addText(sprite, "Collect these Potions", FONT_SIZE_1, placeIn(sprite, 0.5f, 0.5f), textScale_);
    } else if (!goals.empty()) {
        addText(sprite, goalLine(goals.front(), GameData.levelGoals[goals.front()]), FONT_SIZE_1,
                placeIn(sprite, 0.5f, 0.5f), textScale_);
    }
    if (levelHasTimeLimit()) {
        addText(sprite, "Timed", FONT_SIZE_1, placeIn(sprite, 0.58f, 0.38f), textScale_);
        addPicture(sprite, "clock.png", placeIn(sprite, 0.4f, 0.38f), 1.0f);
    }
    addProfessor(sprite, "Professor/professor_pointer.png", placeIn(sprite, 0.5f, 0.21f), 1.0f, true);
}

void CCBubblePopup::addCompletedLabels(Sprite& sprite) {
    addText(sprite, "Outstanding!", FONT_SIZE_2, placeIn(sprite, 0.5f, 0.7f), textScale_);
    const std::string title = isBonusLevel() ? string_format("Bonus Level %d Completed", shownLevelNumber())
                                             : string_format("Level %d Completed", shownLevelNumber());
    addText(sprite, title, FONT_SIZE_2, placeIn(sprite, 0.5f, 0.57f),
            textScale_ * (isBonusLevel() ? kBonusTitleScale : 1.0f));
    addProfessor(sprite, "Professor/professor_share.png", placeIn(sprite, 0.5f, 0.3f), kProfessorScale,
                 false);
}

void CCBubblePopup::addFailedLabels(Sprite& sprite) {
    const std::string title = isBonusLevel() ? string_format("Bonus Level %d Failed", shownLevelNumber())
                                             : string_format("Level %d Failed", shownLevelNumber());
    const bool rewarded = GameData.failedInARow == kFailuresBeforeReward;
    addText(sprite, title, FONT_SIZE_2, placeIn(sprite, 0.5f, rewarded ? 0.565f : 0.6f),
            textScale_ * (isBonusLevel() ? kBonusTitleScale : 1.0f));
    if (rewarded) {
        addProfessor(sprite, "Professor/professor_pointer.png", placeIn(sprite, 0.63f, 0.77f), 0.8f, false);
        giveFreeReward(sprite);
        return;
    }
    addProfessor(sprite, "Professor/professor_crying.png", placeIn(sprite, 0.5f, 0.79f), kProfessorScale,
                 false);
}

void CCBubblePopup::addShufflingLabels(Sprite& sprite) {
    addText(sprite, "Shuffling", FONT_SIZE_2, placeIn(sprite, 0.5f, 0.62f), textScale_);
    addProfessor(sprite, "Professor/professor_pointer.png", placeIn(sprite, 0.5f, 0.35f), kProfessorScale,
                 false);
}

void CCBubblePopup::addFailureButtons() {
    const float gap = 10 * GameData.layoutScale;
    auto buttons = Menu::create();
    if (auto retry = bubbleButton({0.45f, 0.2f, {255, 200, 0}, {220, 185, 0}, 255},
                                  [this](Node* sender) { retryLevel(sender); })) {
        addText(*retry, "Retry", FONT_SIZE_2, placeIn(*retry, 0.5f, 0.5f), textScale_);
        buttons->addChild(retry);
    }
    const bool continueOffered = !GameData.shuffleFailed && GameData.continues > 0;
    if (continueOffered) {
        if (auto offer = bubbleButton({0.45f, 0.2f, {0, 225, 0}, {0, 200, 0}, 255},
                                      [this](Node* sender) { continueLevel(sender); })) {
            addText(*offer, "Use 1 Continue", FONT_SIZE_1, placeIn(*offer, 0.5f, 0.63f), 0.8f * textScale_);
            addText(*offer, levelHasTimeLimit() ? "+ 30 seconds" : "5 extra moves", FONT_SIZE_1,
                    placeIn(*offer, 0.5f, 0.33f), 0.7f * textScale_);
            buttons->addChild(offer);
        }
    }
    buttons->alignItemsVerticallyWithPadding(gap);
    buttons->setPosition(placeIn(*this, 0.5f, 0.3f));
    for (const NodePtr& button : buttons->getChildren()) {
        addSimpleBubbleMotion(*button, 1.0f, 1.0f);
    }
    addChild(buttons, 3, kButtonMenuTag);

    auto closeMenu = Menu::create();
    const ButtonLook closeLook{0.15f, 0.15f, {220, 220, 220}, {180, 180, 180}, 220};
    if (auto close = bubbleButton(closeLook, [this](Node* sender) { onMapScene(sender); })) {
        for (Node* image : {close->getNormalImage(), close->getSelectedImage()}) {
            // The image's own space is the whole popup.png, squeezed by its scale.
            const Rect full = static_cast<Sprite*>(image)->getTextureRect();
            if (auto cross = addPicture(*image, "Buttons/close.png",
                                        {full.size.width / 2, full.size.height / 2}, 4.5f)) {
                cross->setOpacity(220);
            }
        }
        addSimpleBubbleMotion(*close, 1.0f, 1.0f);
        closeMenu->addChild(close);
    }
    closeMenu->setPosition(placeIn(*this, 0.83f, 0.83f));
    addChild(closeMenu, 3, kCloseMenuTag);
}

void CCBubblePopup::giveFreeReward(Sprite& sprite) {
    const char* reward = grantFreeReward();
    auto gift = addPicture(sprite, "popup.png", placeIn(sprite, 0.33f, 0.77f), kRewardBubbleScale, 2);
    if (!gift) {
        return;
    }
    gift->setCascadeOpacityEnabled(true);
    const float textScale = 0.7f * textScale_ / kRewardBubbleScale;
    const char* lines[] = {"Maybe", "this", "will help"};
    for (int line = 0; line < 3; ++line) {
        addText(*gift, lines[line], FONT_SIZE_1,
                placeIn(*gift, 0.5f, 0.8f - 0.14f * static_cast<float>(line)), textScale);
    }
    addPicture(*gift, "token.png", placeIn(*gift, 0.38f, 0.33f), 0.7f / kRewardBubbleScale);
    addText(*gift, "1", FONT_SIZE_1, placeIn(*gift, 0.6f, 0.33f), textScale);
    addText(*gift, reward, FONT_SIZE_1, placeIn(*gift, 0.5f, 0.15f), textScale);
    const Vec2 centre = gift->getPosition();
    const float reach = 0.5f * kRewardBubbleScale * getContentSize().width;
    addSparkle(sprite, centre + Vec2(-0.6f * reach, 0.6f * reach), 1.0f, 7.0f);
    addSparkle(sprite, centre + Vec2(0.7f * reach, 0.2f * reach), 4.0f, 7.0f);
    addSparkle(sprite, centre + Vec2(-0.1f * reach, -0.8f * reach), 7.0f, 7.0f);
}

void CCBubblePopup::addSparkle(Node& parent, Vec2 point, float delay, float pause) {
    auto sparkle = addPicture(parent, "sparkle.png", point, 0.1f, 3);
    if (!sparkle) {
        return;
    }
    sparkle->setOpacity(0);
    auto twinkle = Sequence::create(
        Spawn::create(FadeIn::create(0.25f), ScaleTo::create(0.5f, 0.7f), RotateBy::create(1.5f, 180)),
        Spawn::create(FadeOut::create(0.75f), ScaleTo::create(1.0f, 0.1f), RotateBy::create(1.5f, 180)),
        DelayTime::create(pause));
    sparkle->runAction(
        Sequence::create(DelayTime::create(delay), Repeat::create(twinkle, kPracticallyForever)));
}
