// The first level teaches the swap: a band with a line of text, a dimmed board around the
// potions to swap, and a hand that shows the gesture until the player makes it. While the hand
// shows, only the taught swap is taken.
#include <algorithm>
#include <cmath>

#include "board/GameVocabulary.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/MoveTo.h"
#include "engine/Rect.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"

namespace {

constexpr int kTutorialLabelTag = 333;
const CCCell kFirstSwapFrom{4, 5};
const CCCell kFirstSwapTo{5, 5};
// The taught pair and the potions they line up with, left undimmed.
const std::vector<CCCell> kLitCells{{4, 5}, {5, 4}, {5, 5}, {5, 6}};
constexpr float kLabelScale = 0.8f;

bool isTaughtSwap(CCCell a, CCCell b) {
    return (a == kFirstSwapFrom && b == kFirstSwapTo) || (a == kFirstSwapTo && b == kFirstSwapFrom);
}

// Where the display's panels and the pause button lie in the window, with room for their
// bubbles' swell.
std::vector<Rect> displayBoxes(const Scene& scene, const int (&goalSlotTags)[3]) {
    const float clearance = 4 * GameData.layoutScale;
    const auto clear = [clearance](Rect box) {
        return Rect(box.minX() - clearance, box.minY() - clearance, box.size.width + 2 * clearance,
                    box.size.height + 2 * clearance);
    };
    std::vector<Rect> boxes;
    std::vector<int> tags{LevelTag::kMovesPanel, LevelTag::kScorePanel, LevelTag::kShufflePanel,
                          LevelTag::kUndoPanel};
    tags.insert(tags.end(), std::begin(goalSlotTags), std::end(goalSlotTags));
    for (const int tag : tags) {
        const Node* panel = tag == -1 ? nullptr : scene.getChildByTag(tag);
        if (panel && panel->isVisible()) {
            boxes.push_back(clear(panel->getBoundingBox()));
        }
    }
    const Node* menu = scene.getChildByTag(LevelTag::kPauseMenu);
    if (const Node* item = menu ? menu->getChildByTag(LevelTag::kPauseItem) : nullptr) {
        const Rect box = item->getBoundingBox();
        boxes.push_back(clear(Rect(menu->convertToWorldSpace(box.origin), box.size)));
    }
    return boxes;
}

// A stretch of the window's height the band may take: from `low` to `high`.
struct Room {
    float low;
    float high;
};

}  // namespace

void LevelScene::startTutorial() {
    Scene* running = dynamic_cast<Scene*>(getParent());
    if (!running) {
        return;
    }
    const float height = static_cast<float>(static_cast<int>(60 * GameData.layoutScale));
    auto band = LayerColor::create({0, 0, 0, 255}, 0, height);
    band->setOpacity(0);
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2),
                                         "Swap potions to make combinations", TextHAlignment::Center);
    label->setScale(kLabelScale);
    label->setOpacity(0);
    band->addChild(label, 999, kTutorialLabelTag);
    running->addChild(band, LevelZ::kTutorialBand, LevelTag::kTutorialBand);
    placeTutorialBand(*running, Director::instance().getViewSize());

    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { showLightBoxAndLabels(); }),
                               DelayTime::create(3.0f),
                               CallFunc::create([this] { hideLightBoxAndLabels(); })));
}

// The band goes where it hides neither the potions to swap (and those they line up with) nor a
// panel: across the window in portrait, between the panel columns in landscape; above the lit
// cells (off the board when there is room) or, without room there, below them.
void LevelScene::placeTutorialBand(Scene& scene, Size window) {
    auto* band = dynamic_cast<LayerColor*>(scene.getChildByTag(LevelTag::kTutorialBand));
    if (!band) {
        return;
    }
    const float height = band->getContentSize().height;
    const float cell = static_cast<float>(tileSize);
    const Vec2 origin = boardLayer->getPosition();
    const Rect board(origin, {9 * cell, 9 * cell});
    float litLow = board.maxY();
    float litHigh = board.minY();
    for (const CCCell lit : kLitCells) {
        const float centre = scene.convertToNodeSpace(boardLayer->convertToWorldSpace(grid.cellToLocation(lit))).y;
        litLow = std::min(litLow, centre - cell / 2);
        litHigh = std::max(litHigh, centre + cell / 2);
    }
    const std::vector<Rect> panels = displayBoxes(scene, goalSlotTags);

    float left = 0;
    float right = window.width;
    if (window.width > window.height) {
        for (const Rect& panel : panels) {
            if (panel.maxX() <= board.midX()) {
                left = std::max(left, panel.maxX());
            } else if (panel.minX() >= board.midX()) {
                right = std::min(right, panel.minX());
            }
        }
    }
    left = std::ceil(left);
    right = std::floor(right);
    Room above{litHigh, window.height};
    Room below{0, litLow};
    for (const Rect& panel : panels) {
        if (panel.maxX() <= left || panel.minX() >= right) {
            continue;
        }
        if (panel.minY() >= litHigh) {
            above.high = std::min(above.high, panel.minY());
        } else if (panel.maxY() <= litLow) {
            below.low = std::max(below.low, panel.maxY());
        }
    }
    if (above.high - board.maxY() >= height) {
        above.low = std::max(above.low, board.maxY());
    }
    if (board.minY() - below.low >= height) {
        below.high = std::min(below.high, board.minY());
    }
    const Room room =
        above.high - above.low >= height || above.high - above.low >= below.high - below.low ? above : below;

    const float width = right - left;
    band->setContentSize({width, height});
    band->setPosition(left, static_cast<float>(static_cast<int>((room.low + room.high) / 2 - height / 2)));
    if (Node* label = band->getChildByTag(kTutorialLabelTag)) {
        // A narrow band (a small window turned sideways) shrinks the line to fit.
        const float natural = label->getContentSize().width;
        label->setScale(natural > 0 ? std::min(kLabelScale, width * 0.95f / natural) : kLabelScale);
        label->setPosition(width / 2, height / 2);
    }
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
    loadLightBoxTiles(kLitCells);
    // The lesson waits for the player: the hand shows the swap until it is made.
    teachingSwap = true;
    introDone = true;
    inputLocked = sequencer.isBusy();
    showTaughtSwap(grid.cellToLocation({0, 0}));
}

void LevelScene::showTaughtSwap(Vec2 start) {
    if (Node* old = boardLayer->getChildByTag(LevelTag::kTutorialHand)) {
        old->removeFromParent();
    }
    auto hand = Sprite::create(GameData.getResourcePath("hand.png"));
    if (!hand) {
        return;  // the dimmed board still shows which potions to swap
    }
    const Vec2 from = grid.cellToLocation(kFirstSwapFrom);
    const Vec2 to = grid.cellToLocation(kFirstSwapTo);
    hand->setScale(3.0f);
    hand->setPosition(start);
    boardLayer->addChild(hand, LevelZ::kHand, LevelTag::kTutorialHand);
    Sprite* shown = hand.get();
    hand->runAction(Sequence::create(
        MoveTo::create(1.0f, from), ScaleTo::create(0.5f, 1.75f), CallFunc::create([shown, from, to] {
            shown->runAction(RepeatForever::create(Sequence::create(
                MoveTo::create(0.5f, to), DelayTime::create(0.5f), FadeOut::create(0.25f),
                CallFunc::create([shown, from] { shown->setPosition(from); }), FadeIn::create(0.25f))));
        })));
}

bool LevelScene::tutorialRefusesTouch(CCCell cell) {
    if (!teachingSwap || cell == kFirstSwapFrom || cell == kFirstSwapTo) {
        return false;
    }
    showTaughtSwap(grid.cellToLocation(kFirstSwapFrom));
    return true;
}

bool LevelScene::tutorialRefusesSwap(CCCell a, CCCell b) {
    if (!teachingSwap) {
        return false;
    }
    if (!isTaughtSwap(a, b)) {
        showTaughtSwap(grid.cellToLocation(kFirstSwapFrom));
        return true;
    }
    // The player made it: the lesson is over and the board lights up again.
    teachingSwap = false;
    if (Node* hand = boardLayer->getChildByTag(LevelTag::kTutorialHand)) {
        hand->stopAllActions();
        hand->runAction(Sequence::create(FadeOut::create(0.25f), RemoveSelf::create()));
    }
    removeLightBoxTiles();
    return false;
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
            dim->setPosition(centre.x - static_cast<float>(tileSize / 2),
                             centre.y - static_cast<float>(tileSize / 2));
            boardLayer->addChild(dim, LevelZ::kDimmingTile, LevelTag::kDimmingTile);
            dim->runAction(FadeTo::create(0.25f, 150));
        }
    }
}

void LevelScene::removeLightBoxTiles() {
    for (const auto& child : boardLayer->getChildren()) {
        if (child->getTag() == LevelTag::kDimmingTile) {
            child->runAction(
                Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.25f, 0), RemoveSelf::create()));
        }
    }
}
