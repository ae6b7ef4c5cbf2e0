// The level screen's board: cell squares, the potions and their overlays, and what the scene
// does with the potions when the board engine reports a change.
#include <cmath>

#include "board/GameVocabulary.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticLayer.h"
#include "engine/TintTo.h"
#include "level/BoardFrame.h"
#include "level/LevelScene.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

// Draws the board as nodes under boardLayer and moves them when the board engine reports a change.
// The grid decides what a cell holds and where it lies; the potion on a cell is found again
// through its tag, so the handlers change tags together with moves. A counted fall or pop has to
// be ended in the sequencer, by a callback or directly, before the chain can go on. boardLayer
// owns the overlays, and potions hold weak handles to them. addCellSquares sets the code of super
// cells, so it has to run before dropInPotions reads the codes.
constexpr float kDropInSeconds = 0.7f;
constexpr Color3B kTintedIce{200, 230, 255};
constexpr Color3B kRadioactiveGreen{0, 180, 0};

// Cells in the order the set-up walks them: by column, and within a column from the bottom.
template <typename Visit>
void forEachCell(Visit visit) {
    for (int x = 1; x <= 9; ++x) {
        for (int y = 1; y <= 9; ++y) {
            visit(CCCell(x, y));
        }
    }
}

// Returns null when the picture gives no sprite, so callers test the result before they tint or
// add it.
std::shared_ptr<Sprite> overlaySprite(const char* image, Vec2 centre, float scale) {
    auto sprite = Sprite::create(GameData.getResourcePath(image));
    if (sprite) {
        sprite->setPosition(centre);
        sprite->setScale(scale);
    }
    return sprite;
}

// The parent node owns the overlay; the weak handle neither keeps a removed one alive nor dangles
// once it is gone.
std::weak_ptr<Node> keep(const std::shared_ptr<Sprite>& sprite) { return sprite; }

}  // namespace

std::string LevelScene::getTileImage(char code) {
    switch (code) {
        case CellCode::kBlue:
            return "blue_potion.png";
        case CellCode::kEmpty:
            return "empty_potion.png";
        case CellCode::kGreen:
            return "green_potion.png";
        case CellCode::kRed:
            return "red_potion.png";
        case CellCode::kViolet:
            return "purple_potion.png";
        case CellCode::kPoison:
            return "poison_potion.png";
        case CellCode::kYellow:
            return "yellow_potion.png";
        // A code without a case of its own gets the orange picture, so the name is never empty.
        default:
            return "orange_potion.png";
    }
}

// The potion comes back without a parent: the caller adds it to the board, or to a goal panel as
// its icon. It is null when it could not be created.
std::shared_ptr<CCPotion> LevelScene::addTile(char code, Vec2 position, int type) {
    auto potion = CCPotion::create(getTileImage(code), code, type, tileScale);
    if (potion) {
        potion->setPosition(position);
        potion->setListener(this);
    }
    return potion;
}

// Gives null before the board layer exists, for a tag no child carries and for a child that is not
// a potion; the handlers use that to skip such a cell.
CCPotion* LevelScene::getPotionByTag(int tag) const {
    return boardLayer ? dynamic_cast<CCPotion*>(boardLayer->getChildByTag(tag)) : nullptr;
}

// layoutDisplay calls this after it has moved the grid and the layer. The two mask pointers are
// fetched again after the build, so that they follow the layers just made.
void LevelScene::loadBKMask() {
    mosaic.build(*boardLayer, grid, tileSize, GameData.currentLevel, GameData.decorationRandom);
    maskLayerLandscape = mosaic.landscapeLayer();
    maskLayerPortrait = mosaic.portraitLayer();
    mosaic.showFor(Director::instance().getWinSize());
}

void LevelScene::addCellSquares() {
    const float s = static_cast<float>(tileSize);
    const BoardFrame frame(frameZ, GameData.layoutScale);
    // Neither the squares nor the frame move during a level: each is kept as one picture.
    auto squares = StaticLayer::create();
    boardLayer->addChild(squares, LevelZ::kCellSquare, LevelTag::kCellSquares);
    auto frameLayer = StaticLayer::create();
    boardLayer->addChild(frameLayer, frameZ, LevelTag::kBoardFrame);
    forEachCell([&](CCCell cell) {
        if (grid.cellToType(cell) == PotionType::kSuper) {
            grid.cellSetCode(cell, CellCode::kSuper, true);
        }
        const Vec2 centre = grid.cellToLocation(cell);
        frame.addCellBorders(grid, cell, *frameLayer, tileSize);
        // A hole gets no square, but addCellBorders has already run for it.
        if (grid.cellToCode(cell) == CellCode::kHole) {
            return;
        }
        auto square = LayerColor::create({0, 50, 90, 220}, s, s);
        // Halves round up on both sides of zero, so that no two squares overlap by a pixel.
        square->setPosition(std::floor(centre.x - s / 2 + 0.5f), std::floor(centre.y - s / 2 + 0.5f));
        squares->addChild(square);
    });
}

// The tag counter also advances on cells that get no potion, so a tag depends on the position
// alone: column 3, row 4 gets (3 - 1) * 9 + 4 = 22. Later lookups ask grid.cellToTag, which has to
// give the same number.
void LevelScene::dropInPotions() {
    sequencer.beginDropIn();
    int runningTag = 1;
    forEachCell([&](CCCell cell) { dropInPotion(cell, runningTag++); });
    if (sequencer.fallingCount() == 0) {
        follow(sequencer.endAnimations());  // a board without potions settles at once
    }
}

void LevelScene::dropInPotion(CCCell cell, int tag) {
    const char code = grid.cellToCode(cell);
    if (code == CellCode::kHole || grid.cellIsDestroyed(cell)) {
        return;
    }
    // A potion starts ten rows above its own cell, row 1 from row 11 and row 9 from row 19, so a
    // column keeps its spacing and lands together.
    auto potion = addTile(code, grid.cellToLocation({cell.x, cell.y + 10}), grid.cellToType(cell));
    if (!potion) {
        return;
    }
    const Vec2 centre = grid.cellToLocation(cell);
    addOverlays(*potion, cell, centre);
    boardLayer->addChild(potion, LevelZ::potion(cell.y), tag);
    // Counted after both early returns and before the action starts, so that a counted fall has an
    // OnFallenTile to end it.
    sequencer.fallStarted();
    potion->runAction(Sequence::create(MoveTo::create(kDropInSeconds, centre),
                                       CallFunc::create([this] { OnFallenTile(); })));
}

// Overlays stand at the cell's centre at once, while the potion is still dropping. They are its
// siblings, not its children: they do not move or vanish with it and have to be removed through
// these handles.
void LevelScene::addOverlays(CCPotion& potion, CCCell cell, Vec2 centre) {
    CCPotion::BoardOverlays& overlays = potion.boardOverlays();
    if (grid.cellIsRadioactive(cell)) {
        auto glow = makeRadioactiveOverlay(centre);
        if (glow) {
            boardLayer->addChild(glow, LevelZ::kOverlay);
            overlays.radioactive = keep(glow);
        }
    }
    if (grid.cellIsFrozen(cell)) {
        auto tinted = overlaySprite("Potions/ice.png", centre, tileScale);
        auto second = overlaySprite("Potions/ice.png", centre, tileScale);
        // Frozen cells show both ice pictures or neither.
        if (tinted && second) {
            tinted->setColor(kTintedIce);
            second->setOpacity(100);
            boardLayer->addChild(tinted, LevelZ::kTintedIce);
            boardLayer->addChild(second, LevelZ::kOverlay);
            overlays.tintedIce = keep(tinted);
            overlays.secondIce = keep(second);
        }
    }
    const int blocked = grid.cellGetBlocked(cell);
    // With blocked at 2 this adds block3.png, then block2.png; at 3 block1.png comes last, and
    // higher values add no more. OnUnblockTile removes from the back, so the picture added last
    // goes first.
    for (int layer = 0; layer < blocked && layer < 3; ++layer) {
        auto blocker =
            overlaySprite(string_format("Potions/block%d.png", 3 - layer).c_str(), centre, tileScale);
        if (blocker) {
            boardLayer->addChild(blocker, LevelZ::kOverlay);
            overlays.blockers.push_back(keep(blocker));
        }
    }
}

std::shared_ptr<Sprite> LevelScene::makeRadioactiveOverlay(Vec2 centre) const {
    auto ice = overlaySprite("Potions/ice.png", centre, tileScale);
    if (!ice) {
        return nullptr;
    }
    ice->setColor(kRadioactiveGreen);
    const float h = static_cast<float>(static_cast<int>(ice->getContentSize().height));
    // The sign is a child of the ice, placed in the ice's own coordinates, so removing the ice
    // removes both.
    if (auto sign = overlaySprite("Potions/radioactive.png", {h / 2, h / 2}, tileScale)) {
        sign->setOpacity(220);
        ice->addChild(sign, 1);
    }
    ice->runAction(RepeatForever::create(
        Sequence::create(TintTo::create(2.0f, 0, 200, 0), TintTo::create(1.0f, 235, 255, 0))));
    return ice;
}

void LevelScene::removeOverlay(std::weak_ptr<Node>& overlay) {
    // The lock fails when the node is already gone, so removing an overlay twice does no harm.
    if (auto node = overlay.lock()) {
        node->removeFromParent();
    }
    overlay.reset();
}

void LevelScene::removeOverlays(CCPotion& potion) {
    CCPotion::BoardOverlays& overlays = potion.boardOverlays();
    removeOverlay(overlays.tintedIce);
    removeOverlay(overlays.secondIce);
    removeOverlay(overlays.radioactive);
    for (auto& blocker : overlays.blockers) {
        removeOverlay(blocker);
    }
    overlays.blockers.clear();
}

// A potion the scene cannot animate ends its counted pop or fall at once, so that the chain
// never waits for it.
void LevelScene::OnNewTile(CCCell cell) {
    // The slot stacks new potions above the board. With slot 0, a potion for row 8 starts at row
    // 10; with slot 1, one for row 9 starts at row 11. Both fall two cells and keep their
    // distance.
    const int above = sequencer.takeNewTileSlot(cell.x);
    auto potion =
        addTile(grid.cellToCode(cell), grid.cellToLocation({cell.x, 10 + above}), PotionType::kNormal);
    if (!potion) {
        sequencer.fallEnded();
        return;
    }
    boardLayer->addChild(potion, LevelZ::potion(cell.y), grid.cellToTag(cell));
    MoveTile(*potion, grid.cellToLocation(cell), 10 + above - cell.y);
}

void LevelScene::OnMoveTile(CCCell from, CCCell to) {
    CCPotion* potion = getPotionByTag(grid.cellToTag(from));
    if (!potion) {
        sequencer.fallEnded();
        return;
    }
    // The tag has to follow the potion to its new cell, or later reports about that cell would
    // miss it. The draw order depends on the row, so it changes too.
    potion->setTag(grid.cellToTag(to));
    potion->setLocalZOrder(LevelZ::potion(to.y));
    MoveTile(*potion, grid.cellToLocation(to), from.y - to.y);
}

void LevelScene::MoveTile(CCPotion& potion, Vec2 target, int distance) {
    // The first cell speeds up in ten steps, then the potion glides the rest of the way.
    std::vector<FiniteTimeActionPtr> steps;
    const float step = static_cast<float>(grid.getCellSize()) / 10.0f;
    for (int k = 10; k >= 1; --k) {
        steps.push_back(MoveBy::create(static_cast<float>(k) * 0.5f * 0.007f, {0, -step}));
    }
    // The absolute target also removes any rounding left by the ten relative steps. For a fall of
    // one cell the duration is 0 and the potion is simply set in place.
    steps.push_back(MoveTo::create(static_cast<float>(distance - 1) * 0.07f, target));
    steps.push_back(CallFunc::create([this] { OnFallenTile(); }));
    potion.runAction(Sequence::create(std::move(steps)));
}

// Ice and glow go in one call; a handle that was never set is skipped by removeOverlay.
void LevelScene::OnThawTile(CCCell cell) {
    if (CCPotion* potion = getPotionByTag(grid.cellToTag(cell))) {
        CCPotion::BoardOverlays& overlays = potion->boardOverlays();
        removeOverlay(overlays.tintedIce);
        removeOverlay(overlays.secondIce);
        removeOverlay(overlays.radioactive);
    }
}

void LevelScene::OnUnblockTile(CCCell cell) {
    CCPotion* potion = getPotionByTag(grid.cellToTag(cell));
    if (!potion || potion->boardOverlays().blockers.empty()) {
        return;
    }
    auto& blockers = potion->boardOverlays().blockers;
    removeOverlay(blockers.back());
    blockers.pop_back();
}

void LevelScene::OnDestroyTile(CCCell cell) {
    CCPotion* potion = getPotionByTag(grid.cellToTag(cell));
    if (!potion || potion->isPopping()) {
        sequencer.popEnded();
        return;
    }
    // Noted while the potion still stands on its cell; follow shows the points later.
    matchPoints.popped(cell, potion->getPosition(), potion->getParticleColour());
    potion->pop(true);
    // Cell tags start at 1, so with tag 0 the popping potion is no longer found for its cell, and
    // a falling one can take over the tag.
    potion->setTag(0);
}

void LevelScene::OnCollectTile(CCCell cell) {
    CCPotion* potion = getPotionByTag(grid.cellToTag(cell));
    if (!potion || potion->isPopping()) {
        sequencer.popEnded();
        return;
    }
    const char code = grid.cellToCode(cell);
    // This second potion makes the flight while the first one pops. It is made without addTile, so
    // the scene is not set as its listener and it stays out of the pop count.
    auto flying = CCPotion::create(getTileImage(code), code, PotionType::kNormal, tileScale);
    matchPoints.popped(cell, potion->getPosition(), potion->getParticleColour());
    potion->pop(true);
    potion->setTag(0);
    Node* running = getParent();
    Node* panel = running ? running->getChildByTag(GoalIndex::panelTag(CGrid::colorToIndex(code))) : nullptr;
    // The pop has already started, so without a picture or a panel only the flight is left out.
    if (!flying || !panel) {
        return;
    }
    // Potion positions are relative to the board, while the flying copy is a child of the scene,
    // so the board's place is added.
    flying->setPosition(grid.GetLocation() + potion->getPosition());
    running->addChild(flying, LevelZ::kFlyingPotion);
    const Size box = panel->getBoundingBox().size;
    flying->collect(panel->getPosition() + Vec2(box.width / 2, box.height / 2 + 6 * GameData.layoutScale));
}

void LevelScene::OnChangeTile(CCCell cell) {
    if (CCPotion* potion = getPotionByTag(grid.cellToTag(cell))) {
        potion->startPowerUp(grid.cellToType(cell));
    }
}

// The shuffle's exchange: the board has already swapped the cells.
void LevelScene::OnSwapTile(CCCell a, CCCell b) {
    // Both potions are looked up before either tag changes: after the first setTag, two of them
    // carry the same tag for a moment.
    CCPotion* first = getPotionByTag(grid.cellToTag(a));
    CCPotion* second = getPotionByTag(grid.cellToTag(b));
    if (!first || !second) {
        return;
    }
    first->setTag(grid.cellToTag(b));
    second->setTag(grid.cellToTag(a));
    constexpr int kShuffleMoveTag = 1;
    for (auto [potion, cell] : {std::pair{first, b}, std::pair{second, a}}) {
        // A shuffle can move the same potion again before 0.3 seconds are over. The older move is
        // stopped, so that only the last target counts.
        potion->stopActionByTag(kShuffleMoveTag);
        auto move = MoveTo::create(0.3f, grid.cellToLocation(cell));
        move->setTag(kShuffleMoveTag);
        potion->runAction(move);
    }
}

void LevelScene::OnMakeRadioActive(CCCell cell) {
    CCPotion* potion = getPotionByTag(grid.cellToTag(cell));
    auto glow = potion ? makeRadioactiveOverlay(grid.cellToLocation(cell)) : nullptr;
    if (glow) {
        boardLayer->addChild(glow, LevelZ::kOverlay);
        potion->boardOverlays().radioactive = keep(glow);
    }
}
