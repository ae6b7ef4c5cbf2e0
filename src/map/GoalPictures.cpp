/*
 * Selects the goals a popup shows for a level and builds a sprite for each. shownGoals reduces a
 * preview to at most three pairs of kind and count, and goalPicture turns such a kind into a new
 * sprite, or null when its image is missing. Most pictures are single resource images, while the
 * super potion is layered from files in the writable directory and falls back to its plain
 * resource image.
 */
#include "map/GoalPictures.h"

#include <string>

#include "app/SceneParts.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/FileSource.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "state/CGameData.h"

namespace {

constexpr size_t kShownGoals = 3;
constexpr const char* kSuperPotionImage = "orange_potion.png";
// Indexed by the distance from GoalKind::Red, so the order must follow the enum from Red to
// Violet.
constexpr const char* kColourImages[] = {"red_potion.png",   "yellow_potion.png", "blue_potion.png",
                                         "green_potion.png", "orange_potion.png", "purple_potion.png"};

// File names are appended directly, so the path must bring its own trailing separator.
std::string writablePath() {
    const FileSource* files = Director::instance().getFileSource();
    return files ? files->getWritablePath() : std::string();
}

std::shared_ptr<Sprite> potionPicture(const char* image) {
    return Sprite::create(GameData.getResourcePath(std::string("Potions/") + image));
}

}  // namespace

std::vector<ShownGoal> shownGoals(const LevelGoalPreview& goals) {
    using P = LevelGoalPreview;
    // The order decides which goals are dropped when there are more than three. Poison 2, red 5,
    // green 4 and super 1 yield poison, red and green.
    const ShownGoal all[] = {
        {GoalKind::Poison, goals.goalCounts[P::kPoison]}, {GoalKind::Red, goals.goalCounts[P::kRed]},
        {GoalKind::Yellow, goals.goalCounts[P::kYellow]}, {GoalKind::Blue, goals.goalCounts[P::kBlue]},
        {GoalKind::Green, goals.goalCounts[P::kGreen]},   {GoalKind::Orange, goals.goalCounts[P::kOrange]},
        {GoalKind::Violet, goals.goalCounts[P::kViolet]}, {GoalKind::Frozen, goals.goalCounts[P::kFrozen]},
        {GoalKind::Blocked, goals.blockedCount},          {GoalKind::Super, goals.superCount},
    };
    std::vector<ShownGoal> shown;
    for (const ShownGoal& goal : all) {
        if (goal.count > 0 && shown.size() < kShownGoals) {
            shown.push_back(goal);
        }
    }
    return shown;
}

std::shared_ptr<Sprite> goalPicture(GoalKind kind) {
    switch (kind) {
        case GoalKind::Poison:
            return potionPicture("poison_potion.png");
        case GoalKind::Frozen: {
            auto ice = potionPicture("ice.png");
            if (ice) {
                ice->setColor(SceneParts::kIceGoalTint);
            }
            return ice;
        }
        case GoalKind::Blocked:
            return potionPicture("block2.png");
        case GoalKind::Super:
            return superPotionPicture();
        default:
            // Blue is 3 in the enum and Red is 1, so index 2 picks the blue potion. A new kind
            // that is not a colour needs its own case, or it would index past the table.
            return potionPicture(kColourImages[static_cast<int>(kind) - static_cast<int>(GoalKind::Red)]);
    }
}

std::string superPotionImagePath() {
    return GameData.getResourcePath(std::string("Potions/") + kSuperPotionImage);
}

std::shared_ptr<Sprite> superPotionPicture() {
    // The gray body carries the other layers; without it the plain image is returned, with neither
    // glow nor overlay.
    auto potion = Sprite::create(writablePath() + "gray_" + kSuperPotionImage);
    if (!potion) {
        return Sprite::create(superPotionImagePath());
    }
    const Vec2 centre{potion->getContentSize().width / 2, potion->getContentSize().height / 2};
    // Glow and overlay are each optional. The glow's z of -1 keeps it behind the body, and its
    // pulse takes 0.7 seconds.
    if (auto glow = Sprite::create(writablePath() + "white_" + kSuperPotionImage)) {
        glow->setPosition(centre);
        glow->runAction(
            RepeatForever::create(Sequence::create(FadeTo::create(0.35f, 150), FadeTo::create(0.35f, 255))));
        potion->addChild(glow, -1);
    }
    if (auto overlay = Sprite::create(writablePath() + "zap_" + kSuperPotionImage)) {
        overlay->setPosition(centre);
        overlay->setOpacity(100);
        potion->addChild(overlay, 0);
    }
    return potion;
}
