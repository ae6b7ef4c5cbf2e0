// The level screen's display: the score, moves or time, goal, undo, shuffle and pause panels
// around the board, their bubbles, their layout for portrait and landscape, and their refresh.
#include <algorithm>

#include "app/LayoutUnit.h"
#include "app/SceneParts.h"
#include "board/GameVocabulary.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RepeatForever.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "level/BubbleParts.h"
#include "level/LevelScene.h"
#include "level/LevelSceneTags.h"
#include "state/CGameData.h"
#include "state/ScreenProfile.h"
#include "state/StringFormat.h"

namespace {

// Builds the panels around the board once, places them for a window and writes the current game
// values into them. The panels are children of the scene and are found again by tag, so
// buildDisplay has to run before layoutDisplay and refreshDisplay, which look them up.
// layoutDisplay first scales the scene to the window, then works in the scaled view, and also
// moves the grid and the board layer. refreshDisplay reads GameData and the level's flags; whether
// a power-up button is dimmed is kept in its menu item, which both refreshDisplay and
// dimPowerUpButton change.
constexpr Color3B kTextColour{0, 50, 150};
constexpr Color3B kGoalReachedColour{50, 150, 0};
constexpr uint8_t kTextOpacity = 200;

std::shared_ptr<Label> displayLabel(const std::string& text, float scale) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text, TextHAlignment::Center);
    label->setColor(kTextColour);
    label->setOpacity(kTextOpacity);
    label->setScale(scale);
    return label;
}

// The opacity is 0, so the panel itself is not seen: it only gives its labels and bubble a common
// box of 60 by 48 layout units.
std::shared_ptr<LayerColor> displayPanel() {
    return LayerColor::create({0, 50, 90, 0}, 60 * u(), 48 * u());
}

// The bounding box includes the node's scale, unlike the content size, so it gives the room the
// node takes in its parent.
Size boxOf(const Node& node) {
    return node.getBoundingBox().size;
}

// The caption stands above the panel's middle and the value label below it. A tag is passed only
// where the caption has to be found again, as setDimmed does for the power-ups.
void addCaption(LayerColor& panel, const std::string& text, float ts, int tag = Node::kNoTag) {
    const Size size = boxOf(panel);
    auto caption = displayLabel(text, ts * 0.95f);
    caption->setPosition(size.width / 2, size.height / 2 + 7 * u() * ts);
    panel.addChild(caption, 0, tag);
}

void addValueLabel(LayerColor& panel, const std::string& text, float ts, int tag) {
    const Size size = boxOf(panel);
    auto value = displayLabel(text, ts * 0.7f);
    value->setPosition(size.width / 2, size.height / 2 - 12 * u() * ts);
    panel.addChild(value, 0, tag);
}

// The picture of a goal: ice for frozen potions, a blocker, the super potion as the board shows it,
// or the potion.
std::shared_ptr<Node> goalIcon(LevelScene& level, int index) {
    if (index == GoalIndex::kFrozen) {
        auto ice = Sprite::create(GameData.getResourcePath("Potions/ice.png"));
        if (ice) {
            ice->setColor(SceneParts::kIceGoalTint);
        }
        return ice;
    }
    if (index == GoalIndex::kBlocked) {
        return Sprite::create(GameData.getResourcePath("Potions/block2.png"));
    }
    if (index == GoalIndex::kSuperUsed) {
        return level.addTile(CellCode::kSuper, {}, PotionType::kSuper);
    }
    return level.addTile(GoalIndex::kCodes[index], {}, PotionType::kNormal);
}

constexpr PowerUpPanelTags kUndoPanel{LevelTag::kUndoPanel, LevelTag::kUndoButton, LevelTag::kUndoCount,
                                      LevelTag::kUndoCaption, LevelTag::kUndoPadlock};
constexpr PowerUpPanelTags kShufflePanel{LevelTag::kShufflePanel, LevelTag::kShuffleButton,
                                         LevelTag::kShuffleCount, LevelTag::kShuffleCaption,
                                         LevelTag::kShufflePadlock};

// The button tag belongs to the menu, not to the item, so the item is reached as the menu's first
// child. Null covers a missing panel, an empty menu and a first child of another type.
MenuItemSprite* powerUpItem(const Scene& scene, const PowerUpPanelTags& panel) {
    Node* panelNode = scene.getChildByTag(panel.panelTag);
    Node* menu = panelNode ? panelNode->getChildByTag(panel.buttonTag) : nullptr;
    return menu && !menu->getChildren().empty()
               ? dynamic_cast<MenuItemSprite*>(menu->getChildren().front().get())
               : nullptr;
}

// A dimmed button is disabled and its disabled image, that image's shadow, the count and the
// caption are faded to 100.
void setDimmed(const Scene& scene, const PowerUpPanelTags& panel, bool dimmed) {
    MenuItemSprite* item = powerUpItem(scene, panel);
    if (!item) {
        return;
    }
    const uint8_t opacity = dimmed ? 100 : 255;
    item->setEnabled(!dimmed);
    if (Node* image = item->getDisabledImage()) {
        image->setOpacity(opacity);
        for (const auto& shadow : image->getChildren()) {
            shadow->setOpacity(opacity);
        }
    }
    // The item was reached through this panel, so the panel exists here; a label may still be
    // missing, as the caption is when the count was -1 at the start.
    Node* panelNode = scene.getChildByTag(panel.panelTag);
    for (int tag : {panel.countTag, panel.captionTag}) {
        if (Node* label = panelNode->getChildByTag(tag)) {
            label->setOpacity(opacity);
        }
    }
}

// Half the width of the bubble button a power-up panel is centred on.
float bubbleHalfWidth(Node& panel) {
    // A power-up panel holds one of the two buttons, so whichever tag is found gives the bubble.
    // Without a button the panel's own half width is used.
    for (int tag : {LevelTag::kShuffleButton, LevelTag::kUndoButton}) {
        Node* menu = panel.getChildByTag(tag);
        if (menu && !menu->getChildren().empty()) {
            return boxOf(*menu->getChildren().front()).width / 2;
        }
    }
    return boxOf(panel).width / 2;
}

bool isEnabled(const Scene& scene, const PowerUpPanelTags& panel) {
    const MenuItemSprite* item = powerUpItem(scene, panel);
    return item && item->isEnabled();
}

// A missing panel, or a child that is not a label, is passed over, so callers need not test first.
void setLabel(Node* panel, int tag, const std::string& text) {
    if (auto* label = panel ? dynamic_cast<Label*>(panel->getChildByTag(tag)) : nullptr) {
        label->setString(text);
    }
}

// Which slot each place shows (left, centre, right) for the number of goals shown; -1 for none.
std::array<int, 3> slotsByPlace(int shown) {
    switch (shown) {
        case 1:
            return {-1, 0, -1};
        case 2:
            return {0, -1, 1};
        case 3:
            return {0, 1, 2};
        default:
            return {-1, -1, -1};
    }
}

}  // namespace

std::shared_ptr<Sprite> LevelScene::getBubbleSprite(float widthFactor, float heightFactor,
                                                    int opacity) const {
    return SceneParts::getBubbleSprite(widthFactor, heightFactor, static_cast<uint8_t>(opacity), tileScale);
}

std::shared_ptr<RepeatForever> LevelScene::getSimpleBubbleActions() {
    return SceneParts::getSimpleBubbleActions();
}

// The bubble lies at order -1, behind the labels. The action runs on the panel rather than on the
// bubble, so that the labels take part in it.
void LevelScene::addBubble(LayerColor& panel, float widthFactor, float heightFactor) const {
    auto bubble = Sprite::create(GameData.getResourcePath("popup.png"));
    if (bubble) {
        bubble->setScale(widthFactor * tileScale * 0.95f, heightFactor * tileScale * 0.95f);
        bubble->setPosition(30 * u(), 22 * u());
        panel.addChild(bubble, -1);
    }
    panel.runAction(getSimpleBubbleActions());
}

// The third picture is the disabled one. It is a sprite of its own, because setDimmed fades the
// disabled image and must leave the normal one as it is.
void LevelScene::addBubbleButton(LayerColor& panel, int tag, float widthFactor, float heightFactor) {
    auto item = MenuItemSprite::create(getBubbleSprite(widthFactor, heightFactor, 255),
                                       getBubbleSprite(widthFactor, heightFactor, 150),
                                       getBubbleSprite(widthFactor, heightFactor, 255));
    // Any tag other than the undo button's gets the shuffle callback.
    if (tag == LevelTag::kUndoButton) {
        item->setCallback([this](Node* sender) { onUndo(sender); });
    } else {
        item->setCallback([this](Node* sender) { OnClickShuffle(sender); });
    }
    item->setPosition(30 * u(), 24 * u());
    auto menu = Menu::create(item);
    menu->setPosition(0, 0);
    panel.addChild(menu, -1, tag);
    panel.runAction(getSimpleBubbleActions());
}

// Sets up the fixed set of panels with placeholder values; refreshDisplay fills in the real ones.
// Positions are left to layoutDisplay, except for the pause menu, which gets a first place of its
// own.
void LevelScene::buildDisplay(Scene& scene) {
    const float ts = tileScale;

    auto score = displayPanel();
    addCaption(*score, "Score", ts);
    addValueLabel(*score, "0", ts, LevelTag::kScoreValue);
    addBubble(*score, 0.26f, 0.21f);
    addStarBar(*score);
    scene.addChild(score, LevelZ::kDisplay, LevelTag::kScorePanel);

    auto moves = displayPanel();
    // A movesLeft of -1 marks a level played against the clock, so the same panel then shows the
    // time.
    addCaption(*moves, GameData.movesLeft == -1 ? "Time" : "Moves", ts);
    addValueLabel(*moves, "0", ts, LevelTag::kMovesValue);
    addBubble(*moves, 0.26f, 0.21f);
    scene.addChild(moves, LevelZ::kDisplay, LevelTag::kMovesPanel);

    // A panel is made for every goal index, hidden at first, so that refreshDisplay can go through
    // the indexes without asking which goals the level has.
    for (int index = 0; index < GoalIndex::kCount; ++index) {
        scene.addChild(makeGoalPanel(index), LevelZ::kDisplay, GoalIndex::panelTag(index));
    }
    scene.addChild(makePowerUpPanel(kUndoPanel, "Undo", GameData.undos, GameData.undoUnlocked, 0.21f),
                   LevelZ::kDisplay, LevelTag::kUndoPanel);
    scene.addChild(
        makePowerUpPanel(kShufflePanel, "Shuffle", GameData.shuffles, GameData.shuffleUnlocked, 0.26f),
        LevelZ::kDisplay, LevelTag::kShufflePanel);

    // Only goals that hold a slot become visible; -1 marks a slot without a goal.
    for (int tag : goalSlotTags) {
        if (Node* panel = tag == -1 ? nullptr : scene.getChildByTag(tag)) {
            panel->setVisible(true);
        }
    }
    scene.addChild(makePauseMenu("Pause"), LevelZ::kPauseMenu, LevelTag::kPauseMenu);
}

std::shared_ptr<LayerColor> LevelScene::makeGoalPanel(int index) {
    const float ts = tileScale;
    auto panel = displayPanel();
    const Size size = boxOf(*panel);
    std::shared_ptr<Node> icon = goalIcon(*this, index);
    if (icon) {
        icon->setPosition(size.width / 2, size.height / 2 + 8 * u() * ts);
        // The check is a child of the icon, so it moves and scales with it. It stays hidden until
        // refreshDisplay finds the goal reached.
        auto check = Sprite::create(GameData.getResourcePath("check.png"));
        if (check) {
            const Size iconBox = boxOf(*icon);
            check->setPosition(iconBox.width / 2 + 10 * u() * ts, iconBox.height / 2 + 10 * u() * ts);
            check->setVisible(false);
            icon->addChild(check, 0, LevelTag::kGoalCheck);
        }
        // The ice and blocker pictures are drawn at 0.8 of the potions' scale: with a tile scale
        // of 0.5 they get 0.24 and a potion gets 0.3.
        const bool picture = index == GoalIndex::kFrozen || index == GoalIndex::kBlocked;
        icon->setScale(ts * 0.6f * (picture ? 0.8f : 1.0f));
        panel->addChild(icon, 0, LevelTag::kGoalIcon);
    }
    panel->setVisible(false);
    addValueLabel(*panel, "0/0", ts, LevelTag::kGoalValue);
    addBubble(*panel, 0.21f, 0.21f);
    return panel;
}

// A count of -1 leaves the caption out, which is why the caption is looked up again below before
// it is narrowed. The count label is always made, since later code finds it by tag.
std::shared_ptr<LayerColor> LevelScene::makePowerUpPanel(const PowerUpPanelTags& tags, const char* caption,
                                                         int count, bool unlocked, float widthFactor) {
    const float ts = tileScale;
    auto panel = displayPanel();
    if (count != -1) {
        addCaption(*panel, caption, ts, tags.captionTag);
    }
    addValueLabel(*panel, "0", ts, tags.countTag);
    addBubbleButton(*panel, tags.buttonTag, widthFactor, 0.21f);
    Node* item = panel->getChildByTag(tags.buttonTag)->getChildren().front().get();
    if (Node* label = panel->getChildByTag(tags.captionTag)) {
        // A long caption ("Shuffle") is narrowed to stay inside its bubble.
        const float room = 0.85f * boxOf(*item).width;
        // The scale shrinks by the ratio of room to width: a caption 100 wide with room for 85
        // goes from scale 0.5 to 0.425.
        if (boxOf(*label).width > room) {
            label->setScale(label->getScale() * room / boxOf(*label).width);
        }
    }
    if (!unlocked) {
        // Locked: the button still answers (it tells how to unlock it) but shows a small padlock
        // a little below the place of the hidden count, clear of the caption.
        panel->getChildByTag(tags.countTag)->setVisible(false);
        auto padlock = Sprite::create(GameData.getResourcePath("Buttons/padlock.png"));
        if (padlock) {
            padlock->setScale(ts * 0.22f);
            padlock->setOpacity(100);
            // The padlock is a child of the item, whose coordinates start at its lower left
            // corner. Subtracting that corner turns a place in the panel into a place in the item.
            // The item sits at the panel's middle, so the padlock ends up centred across the
            // bubble, 14 scaled units below its middle.
            const Vec2 corner = item->getPosition() - Vec2(boxOf(*item).width / 2, boxOf(*item).height / 2);
            const Size size = boxOf(*panel);
            padlock->setPosition(Vec2(size.width / 2, size.height / 2 - 14 * u() * ts) - corner);
            item->addChild(padlock, 4, tags.padlockTag);
        }
    }
    return panel;
}

// The tags set here let layoutDisplay find the button again, both in the scene and in the pause
// panel. The position given now holds only until the first layout. There is no disabled picture,
// as this item is not dimmed.
std::shared_ptr<Menu> LevelScene::makePauseMenu(const char* text) {
    const float ts = tileScale;
    auto item = MenuItemSprite::create(getBubbleSprite(0.21f, 0.21f, 255), getBubbleSprite(0.21f, 0.21f, 150),
                                       nullptr, [this](Node* sender) { onPause(sender); });
    const Size size = item->getContentSize();
    auto label = displayLabel(text, ts * 0.95f);
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label, 1);
    item->setTag(LevelTag::kPauseItem);
    item->setPosition(0, 0);
    item->runAction(getSimpleBubbleActions());

    const Size window = Director::instance().getViewSize();
    // The distance from the corner is cut to whole pixels: with a unit of 2 and a tile scale of
    // 0.7 it is 7.
    const float k = static_cast<float>(static_cast<int>(5 * u() * ts));
    auto menu = Menu::create(item);
    menu->setPosition(window.width - size.width / 2 - k, size.height / 2 + k);
    return menu;
}

// The whole scene is drawn at a scale that fits the window, so the board and its display keep
// the geometry chosen at launch (cell size, tile scale, sprites) in a window of any size; the
// layout then works in the window divided by that scale.
Size LevelScene::fitToWindow(Scene& scene, Size window, int margin) {
    const float m = static_cast<float>(margin);
    // The panels stand half a margin up from the bottom and a quarter in from the right; the
    // pause button sits k in from the bottom-right corner.
    Size beside{60 * u() + m / 4, 48 * u() + m / 2};
    Node* pauseMenu = scene.getChildByTag(LevelTag::kPauseMenu);
    if (Node* item = pauseMenu ? pauseMenu->getChildByTag(LevelTag::kPauseItem) : nullptr) {
        // This has to stay the same distance that layoutDisplay uses for the pause button, or the
        // room kept free would not match the place the button gets.
        const float k = m * 1.6f * tileScale;
        const Size size = item->getContentSize();
        // The larger need wins in each direction, so both the panels and the pause button fit
        // beside the board.
        beside = {std::max(beside.width, size.width + k), std::max(beside.height, size.height + k)};
    }
    const Size room = SceneParts::roomAroundBoard(beside, window.width > window.height);
    const Size view = SceneParts::fitToWindow(scene, room, window);
    setContentSize(view);
    // The square is 1.1 times the longer side, so it covers the view in either orientation: a view
    // of 800 by 600 gets a square of 880.
    if (pausePanel) {
        const float side = 1.1f * std::max(view.width, view.height);
        pausePanel->setContentSize({side, side});
    }
    return view;
}

// Can be run again whenever the window changes, since it derives every place anew. Panels are
// placed by their lower left corner, so a panel at the top edge gets the view's height less its
// own.
void LevelScene::layoutDisplay(Scene& scene, Size window) {
    const int B = 9 * grid.getCellSize();
    const int smaller =
        static_cast<int>(std::min(GameData.portraitSize.width, GameData.landscapeSize.height));
    // The margin is what the launch size leaves on one side of the board, not what the present
    // window leaves. With a shorter side of 640 and cells of 60, the board is 540 wide and m is
    // 320 - 270 = 50.
    const int m = smaller / 2 - B / 2;
    const Size view = fitToWindow(scene, window, m);
    // From here on the sizes are those of the scaled view, not of the window.
    const float W = view.width;
    const float H = view.height;

    Node* moves = scene.getChildByTag(LevelTag::kMovesPanel);
    Node* score = scene.getChildByTag(LevelTag::kScorePanel);
    Node* shuffle = scene.getChildByTag(LevelTag::kShufflePanel);
    Node* undo = scene.getChildByTag(LevelTag::kUndoPanel);
    const int shown = static_cast<int>(
        std::count_if(std::begin(goalSlotTags), std::end(goalSlotTags), [](int tag) { return tag != -1; }));
    const std::array<int, 3> places = slotsByPlace(shown);

    // A square view counts as portrait: moves, goals and score stand along the top, the power-ups
    // at the bottom left.
    if (W <= H) {
        moves->setPosition(static_cast<float>(m), H - boxOf(*moves).height);
        for (int place = 0; place < 3; ++place) {
            if (places[place] == -1) {
                continue;
            }
            Node* goal = scene.getChildByTag(goalSlotTags[places[place]]);
            const float w = static_cast<float>(static_cast<int>(boxOf(*goal).width));
            // The centre place is centred on the view, and its neighbours stand one panel width to
            // either side, so the goals touch without overlapping.
            goal->setPosition(W / 2 - w / 2 + static_cast<float>(place - 1) * w, H - boxOf(*goal).height);
        }
        score->setPosition(W - boxOf(*score).width - static_cast<float>(m), H - boxOf(*score).height);
        // The bubbles are wider than their panels: Undo stands beside Shuffle's bubble.
        const float gap = 4 * u();
        shuffle->setPosition(static_cast<float>(m), static_cast<float>(m) * 0.5f);
        // Both panels are of equal width, so the distance between their centres is the two half
        // bubbles plus the gap, and the bubbles do not touch.
        undo->setPosition(
            static_cast<float>(static_cast<int>(static_cast<float>(m) + bubbleHalfWidth(*shuffle) + gap +
                                                bubbleHalfWidth(*undo))),
            static_cast<float>(m) * 0.5f);
    } else {
        const float y0 =
            static_cast<float>(static_cast<int>(H - boxOf(*moves).height - static_cast<float>(m)));
        moves->setPosition(0, y0);
        float y = y0;
        // y holds the bottom of the panel placed last, and each call lowers it by the margin and
        // the new panel's height: from 500, with a margin of 50 and a height of 96, the next one
        // stands at 354. Empty places do not call this, so two goals leave no hole in the column.
        auto stackBelow = [&](Node& panel) {
            y = static_cast<float>(static_cast<int>(y - (static_cast<float>(m) + boxOf(panel).height)));
            panel.setPosition(0, y);
        };
        for (int place = 0; place < 3; ++place) {
            if (places[place] != -1) {
                stackBelow(*scene.getChildByTag(goalSlotTags[places[place]]));
            }
        }
        stackBelow(*score);
        const float right = W - static_cast<float>(m) * 0.25f;
        // Each bubble's right edge at `right`, however much wider than its panel it is.
        shuffle->setPosition(right - boxOf(*shuffle).width / 2 - bubbleHalfWidth(*shuffle), y0);
        // Undo stands one margin below Shuffle and is aligned at the same right edge.
        undo->setPosition(
            right - boxOf(*undo).width / 2 - bubbleHalfWidth(*undo),
            static_cast<float>(static_cast<int>(y0 - (static_cast<float>(m) + boxOf(*undo).height))));
    }

    const Vec2 board(static_cast<float>(static_cast<int>(W / 2 - static_cast<float>(B) / 2)),
                     static_cast<float>(static_cast<int>(H / 2 - static_cast<float>(B) / 2)));
    // The grid and the board layer have to get the same position: potions are placed relative to
    // the layer, while follow and OnCollectTile add the grid's location to reach scene
    // coordinates.
    grid.MoveLocation(board);
    boardLayer->setPosition(board);
    if (Node* backdrop = pausePanel ? pausePanel->getChildByTag(LevelTag::kPauseBackdrop) : nullptr) {
        backdrop->setPosition(board);
    }

    const float k = static_cast<float>(m) * 1.6f * tileScale;
    // The scene's pause button and the one in the pause panel get the same place, so the button
    // does not jump when the panel opens. The pause panel may not exist yet, hence the null test.
    for (Node* parent : {static_cast<Node*>(&scene), static_cast<Node*>(pausePanel.get())}) {
        Node* menu = parent ? parent->getChildByTag(LevelTag::kPauseMenu) : nullptr;
        Node* item = menu ? menu->getChildByTag(LevelTag::kPauseItem) : nullptr;
        if (item) {
            const Size size = item->getContentSize();
            menu->setPosition(W - size.width / 2 - k, size.height / 2 + k);
        }
    }
    placeTutorialBand(scene, view);
    // Comes last, because the mosaic is built from the grid and the board layer, which were moved
    // above.
    loadBKMask();
}

// Writes the values anew on each call, so nothing has to report single changes. The power-up
// buttons are handled last, because the early return below skips them.
void LevelScene::refreshDisplay(Scene& scene) {
    Node* scorePanel = scene.getChildByTag(LevelTag::kScorePanel);
    setLabel(scorePanel, LevelTag::kScoreValue, groupedNumber(shownScore()));
    if (scorePanel) {
        refreshStarBar(*scorePanel, shownScore());
    }
    setLabel(scene.getChildByTag(LevelTag::kMovesPanel), LevelTag::kMovesValue,
             string_format("%d", shownLeft()));

    for (int index = 0; index < GoalIndex::kCount; ++index) {
        Node* panel = scene.getChildByTag(GoalIndex::panelTag(index));
        const int goal = GameData.levelGoals[index];
        // Potions collected past the goal count for nothing more: the counter stops at the goal.
        const int reached = std::min(GameData.levelCollected[index], goal);
        setLabel(panel, LevelTag::kGoalValue, string_format("%d/%d", reached, goal));
        // A goal of 0 counts as reached at once. This also marks the panels of goals the level
        // does not use, but those are hidden.
        if (goal <= reached) {
            Node* icon = panel->getChildByTag(LevelTag::kGoalIcon);
            if (Node* check = icon ? icon->getChildByTag(LevelTag::kGoalCheck) : nullptr) {
                check->setVisible(true);
            }
            panel->getChildByTag(LevelTag::kGoalValue)->setColor(kGoalReachedColour);
        }
    }

    Node* undoPanel = scene.getChildByTag(LevelTag::kUndoPanel);
    Node* shufflePanel = scene.getChildByTag(LevelTag::kShufflePanel);
    // The one value -1 in shuffles switches off both power-ups: their counts are hidden, both
    // buttons are dimmed, and the rest is skipped.
    if (GameData.shuffles == -1) {
        undoPanel->getChildByTag(LevelTag::kUndoCount)->setVisible(false);
        shufflePanel->getChildByTag(LevelTag::kShuffleCount)->setVisible(false);
        setDimmed(scene, kUndoPanel, true);
        setDimmed(scene, kShufflePanel, true);
        return;
    }
    setLabel(undoPanel, LevelTag::kUndoCount, string_format("%d", GameData.undos));
    setLabel(shufflePanel, LevelTag::kShuffleCount, string_format("%d", GameData.shuffles));

    if (GameData.undoUnlocked) {
        // Undo needs at least two history entries, no block and no move under way. A count of 0
        // does not disable the button; only a negative one does.
        const bool unavailable =
            grid.getHistoryCount() < 2 || undoBlocked || GameData.undos < 0 || moveInProgress;
        // Equal values mean that the button disagrees with the wanted state: unavailable but
        // enabled, or available but disabled. Only then is it changed, so a refresh without news
        // leaves the images alone.
        if (unavailable == isEnabled(scene, kUndoPanel)) {
            setDimmed(scene, kUndoPanel, unavailable);
        }
    }
    // Shuffle is only lit again here. It is dimmed through dimPowerUpButton when a move starts or
    // the button is blocked, and it comes back at the first refresh after onSettled has cleared
    // the flags. A locked button is left as it is, so that it still answers.
    if (GameData.shuffleUnlocked && !shuffleBlocked && !moveInProgress && GameData.shuffles >= 0 &&
        !isEnabled(scene, kShufflePanel)) {
        setDimmed(scene, kShufflePanel, false);
    }
}

// False as well while the level is not yet in a scene or the panel is missing.
bool LevelScene::isPowerUpButtonEnabled(bool shuffleButton) const {
    auto* scene = dynamic_cast<Scene*>(getParent());
    return scene && isEnabled(*scene, shuffleButton ? kShufflePanel : kUndoPanel);
}

// Undoes what makePowerUpPanel did for a locked power-up: the count appears and the padlock is
// taken off the item. The number itself comes from refreshDisplay.
void LevelScene::showUnlockedPowerUp(bool shuffleButton) {
    auto* scene = dynamic_cast<Scene*>(getParent());
    const PowerUpPanelTags& tags = shuffleButton ? kShufflePanel : kUndoPanel;
    Node* panel = scene ? scene->getChildByTag(tags.panelTag) : nullptr;
    if (!panel) {
        return;
    }
    if (Node* count = panel->getChildByTag(tags.countTag)) {
        count->setVisible(true);
    }
    if (MenuItemSprite* item = powerUpItem(*scene, tags)) {
        item->removeChildByTag(tags.padlockTag);
    }
}

// Does nothing while the level has no scene as its parent. A button lit or dimmed here can be
// changed again by the next refreshDisplay, so a caller that wants it to stay dimmed also sets
// moveInProgress or the blocked flags, as OnCheckTiles and DisableShuffleButton do.
void LevelScene::dimPowerUpButton(bool shuffleButton, bool dimmed) {
    if (auto* scene = dynamic_cast<Scene*>(getParent())) {
        setDimmed(*scene, shuffleButton ? kShufflePanel : kUndoPanel, dimmed);
    }
}
