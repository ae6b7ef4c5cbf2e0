// What the level start shows: the title, the stars earned with the score each star asks for,
// the goals with their counts beside the moves or the time, and the best score so far.
#include <algorithm>
#include <vector>

#include "board/LevelScore.h"
#include "engine/Label.h"
#include "map/CCMenuPopup.h"
#include "map/GoalPictures.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

// Places as fractions of the popup's size.
constexpr float kStarScoreY = 0.585f;
constexpr float kStarXs[] = {0.3f, 0.5f, 0.7f};
constexpr float kRowY = 0.46f;
constexpr float kRowSpacing = 0.17f;
// Right of the middle, leaving the professor's head room at the left.
constexpr float kRowCentre = 0.56f;
constexpr float kBestY = 0.29f;
// Right of the professor, who stands at the bottom left.
constexpr float kBestX = 0.62f;
// A row bubble is this high a part of the popup, its picture and caption parts of the bubble.
constexpr float kRowBubbleHeight = 0.18f;
constexpr float kPictureY = 0.6f;
constexpr float kPictureHeight = 0.5f;
constexpr float kCaptionY = 0.22f;

// The x of each of `count` bubbles in a row about kRowCentre.
std::vector<float> rowPlaces(size_t count) {
    std::vector<float> xs;
    const float first = kRowCentre - kRowSpacing * static_cast<float>(count - 1) / 2;
    for (size_t index = 0; index < count; ++index) {
        xs.push_back(first + kRowSpacing * static_cast<float>(index));
    }
    return xs;
}

}  // namespace

void CCMenuPopup::addStartLabels() {
    addText(levelTitle("Level %d", "Bonus Level %d"), 1, 1.0f, 1.2f, 0.85f, 10);
    addStarScores();
    addGoalRow();
    const int best = GameData.GetLevel(GameData.currentLevel).score;
    if (Label* line = addText(best == 0 ? "Let's see how you do" : "High Score  " + groupedNumber(best), 1,
                              0.7f, 0.85f, kBestY, 10)) {
        line->setPositionX(getContentSize().width * kBestX);
    }
    if (Sprite* professor = addProfessor()) {
        addHeldGoal(*professor);
    }
}

// Under each star the score that earns it: the first is the level's completion.
void CCMenuPopup::addStarScores() {
    const Size size = getContentSize();
    for (int stars = 1; stars <= 3; ++stars) {
        const std::string text =
            stars == 1 ? "Finish" : groupedNumber(LevelScore::starThreshold(stars, goals.targetScore));
        if (Label* label =
                addTextTo(*this, text, 1, {size.width * kStarXs[stars - 1], size.height * kStarScoreY}, 10)) {
            label->setScale(0.75f * textScale, 0.9f * textScale);
            label->setTag(kStarScoreTag);
        }
    }
}

// The goals the display will count, then the moves (or the time) to reach them in.
void CCMenuPopup::addGoalRow() {
    const std::vector<ShownGoal> shown = shownGoals(goals);
    const std::vector<float> xs = rowPlaces(shown.size() + 1);
    for (size_t index = 0; index < shown.size(); ++index) {
        addRowBubble(xs[index], goalPicture(shown[index].kind), string_format("%d", shown[index].count),
                     kGoalBubbleTag);
    }
    if (goals.isTimedLevel) {
        addRowBubble(xs.back(), Sprite::create(GameData.getResourcePath("clock.png")),
                     string_format("%d s", goals.seconds), kLimitBubbleTag);
        return;
    }
    if (Sprite* bubble = addRowBubble(xs.back(), nullptr, "moves", kLimitBubbleTag)) {
        const Size size = bubble->getContentSize();
        if (Label* count = addTextTo(*bubble, string_format("%d", goals.goalCounts[LevelGoalPreview::kMoves]),
                                     2, {size.width / 2, size.height * kPictureY}, 1)) {
            count->setScale(0.35f * size.height / count->getContentSize().height);
        }
    }
}

Sprite* CCMenuPopup::addRowBubble(float x, std::shared_ptr<Sprite> picture, const std::string& caption,
                                  int tag) {
    auto bubble = Sprite::create(GameData.getResourcePath("popup.png"));
    if (!bubble) {
        return nullptr;
    }
    const Size size = bubble->getContentSize();
    bubble->setScale(kRowBubbleHeight * getContentSize().height / size.height);
    bubble->setPosition(getContentSize().width * x, getContentSize().height * kRowY);
    if (picture) {
        const Size box = picture->getContentSize();
        picture->setScale(kPictureHeight * size.height / std::max(box.width, box.height));
        picture->setPosition(size.width / 2, size.height * kPictureY);
        bubble->addChild(picture, 1);
    }
    if (Label* label = addTextTo(*bubble, caption, 1, {size.width / 2, size.height * kCaptionY}, 2)) {
        label->setScale(0.25f * size.height / label->getContentSize().height);
    }
    bubble->setCascadeOpacityEnabled(true);
    addChild(bubble, 5, tag);
    return bubble.get();
}
