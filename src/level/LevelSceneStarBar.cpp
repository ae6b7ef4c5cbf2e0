// The star bar under the score: it fills with the score toward the three-star score, with a star
// at the start (the one star of a completed level) and at the two- and three-star scores.
#include <algorithm>

#include "app/LayoutUnit.h"
#include "board/LevelScore.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/LevelScene.h"
#include "level/LevelSceneTags.h"
#include "state/CGameData.h"

namespace {

constexpr Color4B kTrackColour{0, 50, 90, 120};
constexpr Color4B kFillColour{255, 200, 0, 255};

// The bar spans the scores from 0 to the three-star score.
float fractionOf(int score) {
    const int full = LevelScore::starThreshold(3, GameData.targetScore);
    return full <= 0 ? 1.0f : std::clamp(static_cast<float>(score) / static_cast<float>(full), 0.0f, 1.0f);
}

}  // namespace

void LevelScene::addStarBar(Node& scorePanel) {
    const Size panel = scorePanel.getContentSize();
    const float width = 0.6f * panel.width;
    const float height = 5 * u() * tileScale;
    auto track = LayerColor::create(kTrackColour, width, height);
    track->setPosition((panel.width - width) / 2, -2 * height);
    auto fill = LayerColor::create(kFillColour, width, height);
    fill->setScaleX(0.0f);
    track->addChild(fill, 0, LevelTag::kStarBarFill);
    for (int stars = 1; stars <= 3; ++stars) {
        auto mark = Sprite::create(GameData.getResourcePath("star.png"));
        if (!mark) {
            break;
        }
        mark->setScale(3 * height / mark->getContentSize().height);
        mark->setPosition(width * fractionOf(LevelScore::starThreshold(stars, GameData.targetScore)),
                          height / 2);
        track->addChild(mark, 1, LevelTag::kStarBarMark);
    }
    scorePanel.addChild(track, 1, LevelTag::kStarBar);
}

void LevelScene::refreshStarBar(Node& scorePanel, int shownScore) {
    Node* track = scorePanel.getChildByTag(LevelTag::kStarBar);
    Node* fill = track ? track->getChildByTag(LevelTag::kStarBarFill) : nullptr;
    if (!fill) {
        return;
    }
    const float fraction = fractionOf(shownScore);
    fill->setScaleX(fraction);
    int stars = 1;
    for (const auto& mark : track->getChildren()) {
        if (mark->getTag() == LevelTag::kStarBarMark) {
            // A mark the score has passed shines, by the rule that counts the stars at the end;
            // one still ahead is pale, the first too until the first points come.
            const int threshold = LevelScore::starThreshold(stars++, GameData.targetScore);
            const bool reached = shownScore > threshold;
            mark->setColor(reached ? Color3B::white() : Color3B{150, 150, 170});
            mark->setOpacity(reached ? 255 : 170);
        }
    }
}
