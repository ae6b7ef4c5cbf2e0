// What a bubble shows: the goals with their small bubbles, the titles and the professor. Places
// are fractions of the bubble's size; texts keep their font's size on whatever small bubble
// they sit.
#include <string>
#include <vector>

#include "app/SceneParts.h"
#include "board/GameVocabulary.h"
#include "level/BubbleParts.h"
#include "level/CCBubblePopup.h"
#include "level/CCBubblePopupScene.h"
#include "level/CCPotion.h"
#include "map/LevelNumbers.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

using namespace BubbleParts;

namespace {

using LevelNumbers::kFirstBonusLevel;
constexpr float kBonusTitleScale = 0.7f;
constexpr float kGoalBubbleScale = 0.19f;
constexpr float kGoalPlaceXs[] = {0.3f, 0.7f, 0.5f};
// The professor of the titles; the goals leave him less room.
constexpr float kProfessorScale = 1.2f;

const char* const kColourNames[] = {"Red", "Yellow", "Blue", "Green", "Orange", "Purple"};

bool isBonusLevel() {
    return GameData.currentLevel >= kFirstBonusLevel;
}

// A level's number as the player knows it: bonus levels count from 1.
int shownLevelNumber() {
    return isBonusLevel() ? GameData.currentLevel - (kFirstBonusLevel - 1) : GameData.currentLevel;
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

}  // namespace

void CCBubblePopup::addGoals() {
    const std::vector<int> goals = shownGoals();
    const float y = getContentSize().height / 1.4f;
    // A single shown goal takes the middle place, even where the level names a goal kind of no count.
    size_t place = goals.size() == 1 ? 2 : 0;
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
        if (picture && goalIndex == GoalIndex::kFrozen) {
            picture->setColor(SceneParts::kIceGoalTint);
        }
    } else if (CCBubblePopupScene* scene = levelScene()) {
        // The super potion looks as on the board: its own code and power, not a red potion powered up.
        picture = goalIndex == GoalIndex::kSuperUsed
                      ? scene->addTile(CellCode::kSuper, Vec2{}, PotionType::kSuper)
                      : scene->addTile(GoalIndex::kCodes[goalIndex], Vec2{}, PotionType::kNormal);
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

// On the panel: the title across the top, the professor at the left beside the account of the
// attempt, the buttons below (see CCBubblePopupFailure.cpp).
void CCBubblePopup::addFailedLabels(Sprite& sprite) {
    const std::string title = isBonusLevel() ? string_format("Bonus Level %d Failed", shownLevelNumber())
                                             : string_format("Level %d Failed", shownLevelNumber());
    addText(sprite, title, FONT_SIZE_2, placeIn(sprite, 0.5f, 0.84f),
            0.8f * textScale_ * (isBonusLevel() ? kBonusTitleScale : 1.0f));
    addFailureAccount(sprite);
    if (GameData.failedInARow == kFailuresBeforeReward) {
        addProfessor(sprite, "Professor/professor_pointer.png", placeIn(sprite, 0.14f, 0.5f), 0.8f, false);
        giveFreeReward(sprite);
        return;
    }
    addProfessor(sprite, "Professor/professor_crying.png", placeIn(sprite, 0.14f, 0.5f), 1.0f, false);
}

void CCBubblePopup::addShufflingLabels(Sprite& sprite) {
    addText(sprite, "Shuffling", FONT_SIZE_2, placeIn(sprite, 0.5f, 0.62f), textScale_);
    addProfessor(sprite, "Professor/professor_pointer.png", placeIn(sprite, 0.5f, 0.35f), kProfessorScale,
                 false);
}
