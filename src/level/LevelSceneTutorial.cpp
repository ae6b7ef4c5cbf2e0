// The first level teaches the swap: a band with a line of text, a dimmed board around the
// potions to swap, a hand that shows the gesture, and the game's own first swap.
#include <algorithm>

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "board/GameVocabulary.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

namespace {

constexpr int kTutorialLabelTag = 333;
const CCCell kFirstSwapFrom{4, 5};
const CCCell kFirstSwapTo{5, 5};

}  // namespace

void LevelScene::startTutorial() {
    Scene* running = dynamic_cast<Scene*>(getParent());
    if (!running) {
        return;
    }
    const Size window = Director::instance().getViewSize();
    const float width = std::max(window.width, window.height);
    const float height = static_cast<float>(static_cast<int>(60 * GameData.layoutScale));
    auto band = LayerColor::create({0, 0, 0, 255}, width, height);
    band->setOpacity(0);
    band->setPosition(static_cast<float>(static_cast<int>(window.width / 2 - width / 2)),
                      static_cast<float>(static_cast<int>(window.height / 2 - height / 2)));
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2), "Swap potions to make combinations",
                                         TextHAlignment::Center);
    label->setScale(0.8f);
    label->setOpacity(0);
    label->setPosition(width / 2, height / 2);
    band->addChild(label, 999, kTutorialLabelTag);
    running->addChild(band, LevelZ::kTutorialBand, LevelTag::kTutorialBand);

    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { showLightBoxAndLabels(); }),
                               DelayTime::create(3.0f), CallFunc::create([this] { hideLightBoxAndLabels(); })));
}

void LevelScene::showLightBoxAndLabels() {
    Node* band = getParent() ? getParent()->getChildByTag(LevelTag::kTutorialBand) : nullptr;
    if (!band) {
        return;
    }
    band->runAction(FadeIn::create(0.5f));
    if (Node* label = band->getChildByTag(kTutorialLabelTag)) {
        label->runAction(FadeIn::create(0.5f));
    }
}

void LevelScene::hideLightBoxAndLabels() {
    if (Node* band = getParent() ? getParent()->getChildByTag(LevelTag::kTutorialBand) : nullptr) {
        band->runAction(FadeOut::create(1.0f));
        if (Node* label = band->getChildByTag(kTutorialLabelTag)) {
            label->runAction(FadeOut::create(1.0f));
        }
    }
    auto hand = Sprite::create(GameData.getResourcePath("hand.png"));
    if (!hand) {
        OnLevel1Instruction();
        return;
    }
    hand->setScale(3.0f);
    hand->setPosition(grid.cellToLocation({0, 0}));
    boardLayer->addChild(hand, LevelZ::kHand);
    hand->runAction(Sequence::create(MoveTo::create(1.0f, grid.cellToLocation(kFirstSwapFrom)),
                                     ScaleTo::create(0.5f, 1.75f),
                                     MoveTo::create(0.5f, grid.cellToLocation(kFirstSwapTo)),
                                     CallFunc::create([this] { OnLevel1Instruction(); }),
                                     CallFunc::create([this] { removeLightBoxTiles(); }), FadeOut::create(0.5f),
                                     RemoveSelf::create()));
    loadLightBoxTiles({{4, 5}, {5, 4}, {5, 5}, {5, 6}});
}

void LevelScene::loadLightBoxTiles(const std::vector<CCCell>& lit) {
    const float s = static_cast<float>(tileSize);
    for (int x = 0; x <= 9; ++x) {
        for (int y = 0; y <= 9; ++y) {
            const CCCell cell(x, y);
            if (grid.IsCellOutOfBounds(cell) || grid.cellToCode(cell) == CellCode::kHole ||
                std::find(lit.begin(), lit.end(), cell) != lit.end()) {
                continue;
            }
            const Vec2 centre = grid.cellToLocation(cell);
            auto dim = LayerColor::create({0, 0, 0, 0}, s, s);
            dim->setPosition(centre.x - static_cast<float>(tileSize / 2), centre.y - static_cast<float>(tileSize / 2));
            boardLayer->addChild(dim, LevelZ::kDimmingTile, LevelTag::kDimmingTile);
            dim->runAction(FadeTo::create(0.25f, 150));
        }
    }
}

void LevelScene::removeLightBoxTiles() {
    for (const auto& child : boardLayer->getChildren()) {
        if (child->getTag() == LevelTag::kDimmingTile) {
            child->runAction(Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.25f, 0), RemoveSelf::create()));
        }
    }
}

void LevelScene::OnLevel1Instruction() {
    SwapPotions(kFirstSwapFrom, kFirstSwapTo);
    // Input opens when the game's own swap has settled, not while it runs.
    introDone = true;
}
