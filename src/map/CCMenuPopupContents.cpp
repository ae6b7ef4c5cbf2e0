// What the popup shows: the level's goals read from its file, the stars, the texts of each kind,
// the professor with what he holds, the sparkles and the reward of a first three-star result.
#include <optional>

#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeTo.h"
#include "engine/FileSource.h"
#include "engine/Label.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/TintTo.h"
#include "map/CCMenuPopup.h"
#include "map/GoalPictures.h"
#include "map/LevelNumbers.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

// Tinting multiplies the glyph colours, so white letters take on this blue; the popup's own texts
// and the token's labels share it.
constexpr Color3B kTextColour{0, 50, 150};
constexpr uint8_t kTextOpacity = 200;
// A sparkle that flashes every 9 seconds needs about 104 days to use up a million repeats, so in
// play it does not stop.
constexpr unsigned kSparkleRepeats = 1000000;

float ls() {
    return GameData.layoutScale;
}

// The copy is one layout unit to the right and 3% larger than the picture, which leaves a dark rim
// visible past its edge. The caller has to add it before the picture, or at a lower z, or it would
// cover what it belongs to.
std::shared_ptr<Sprite> shadowOf(const std::string& image, Vec2 at, float scale) {
    auto shadow = Sprite::create(image);
    if (shadow) {
        shadow->setPosition(at.x + ls(), at.y);
        shadow->setColor(Color3B::black());
        shadow->setOpacity(100);
        shadow->setScale(1.03f * scale);
    }
    return shadow;
}

// The image path travels with the sprite because the shadow is a second sprite made from the same
// file. The scale is applied later by addHeldGoal, to icon and shadow alike; icon is null when its
// image could not be loaded.
struct HeldGoal {
    std::shared_ptr<Sprite> icon;
    std::string shadowImage;
    float scale = 1.0f;
    int tag = Node::kNoTag;
};

HeldGoal picture(const char* image, float scale) {
    const std::string path = GameData.getResourcePath(image);
    return {Sprite::create(path), path, scale};
}

HeldGoal radioactivePicture() {
    HeldGoal held = picture("Potions/ice.png", 0.6f);
    if (!held.icon) {
        return held;
    }
    // Half the height serves for both x and y, so the glow sits in the middle as long as the ice
    // picture is square. The halving is done on integers: a height of 75 gives 37.
    const int c = static_cast<int>(held.icon->getContentSize().height) / 2;
    if (auto glow = Sprite::create(GameData.getResourcePath("Potions/radioactive.png"))) {
        glow->setPosition(static_cast<float>(c), static_cast<float>(c));
        glow->setOpacity(220);
        held.icon->addChild(glow, 1);
    }
    // One round takes 3 seconds: 2 towards green, then 1 towards yellow.
    held.icon->runAction(RepeatForever::create(
        Sequence::create(TintTo::create(2.0f, 0, 200, 0), TintTo::create(1.0f, 235, 255, 0))));
    return held;
}

// What the professor holds up: the picture of the level's main goal, the first that applies.
HeldGoal heldGoalFor(const LevelGoalPreview& goals, float textScale, float popupScale) {
    // The order of these checks is the priority: a timed level that also has blocked cells shows
    // the clock, not the block.
    if (goals.isTimedLevel) {
        return picture("clock.png", 1.0f);
    }
    if (goals.hasRadioactiveGoal) {
        return radioactivePicture();
    }
    if (goals.hasBlockedGoal) {
        return picture("Potions/block2.png", 0.6f);
    }
    if (goals.hasSuperGoal) {
        // Dividing by the popup's scale cancels the scaling the potion inherits from the popup, so
        // its size on screen depends on textScale alone. With textScale 0.9 and a popup scale of 1
        // the result is 0.6. The popup's scale must not be zero at this point.
        return {superPotionPicture(), superPotionImagePath(), 0.6f * textScale / (0.9f * popupScale),
                CCMenuPopup::kHeldTileTag};
    }
    if (goals.goalCounts[LevelGoalPreview::kFrozen] >= 1) {
        return picture("Potions/ice.png", 0.6f);
    }
    if (goals.goalCounts[LevelGoalPreview::kPoison] >= 1) {
        return picture("Potions/poison_potion.png", 0.7f);
    }
    // Levels with nothing but colour goals end here, and so does a preview left at its zero
    // defaults.
    return picture("Potions/red_potion.png", 0.7f);
}

}  // namespace

// Both formats must hold exactly one %d, which receives the shown number and not the internal
// level index.
std::string CCMenuPopup::levelTitle(const char* regular, const char* bonus) {
    const int level = GameData.currentLevel;
    return string_format(LevelNumbers::isBonusLevel(level) ? bonus : regular,
                         LevelNumbers::shownNumber(level));
}

// Has to run before the start labels are built, since the goal row, the star scores and the held
// picture read goals. If there is no file source or no such file, goals keeps its previous value;
// a file that cannot be parsed replaces it with zeros.
void CCMenuPopup::loadXML() {
    const std::string path = string_format("Levels/%d.xml", GameData.currentLevel);
    FileSource* files = Director::instance().getFileSource();
    const std::optional<std::string> text = files ? files->readFile(path) : std::nullopt;
    if (text) {
        goals = LevelGoalPreview::read(*text);
    }
}

// The start shows the stars the level has; the result's count lights this play's one by one.
void CCMenuPopup::addStars() {
    const int earned = kind == kLevelResult ? 0 : GameData.GetLevel(GameData.currentLevel).stars;
    const Size size = getContentSize();
    // The three sprites share one tag, and showTally tells them apart by their order among the
    // children. They must therefore be added from left to right, at 0.3, 0.5 and 0.7 of the width.
    for (int star = 0; star < 3; ++star) {
        auto sprite = Sprite::create(GameData.getResourcePath("star.png"));
        if (!sprite) {
            return;
        }
        sprite->setPosition(size.width * (0.3f + 0.2f * static_cast<float>(star)), size.height / 1.4f);
        setStarLit(*sprite, star < earned);
        addChild(sprite, 1, kStarTag);
    }
}

void CCMenuPopup::setStarLit(Sprite& star, bool lit) {
    // White leaves the image's own colours as they are, while black turns it into a faint
    // silhouette, so an unearned star still marks its place.
    star.setColor(lit ? Color3B::white() : Color3B::black());
    star.setOpacity(lit ? 220 : 120);
}

// The line is centred across the popup and y is a fraction of its height. Callers that need to
// find their line again replace the tag set here, as addTallyLines does.
Label* CCMenuPopup::addText(const std::string& text, int font, float scaleX, float scaleY, float y, int z) {
    Label* label =
        addTextTo(*this, text, font, {getContentSize().width * 0.5f, getContentSize().height * y}, z);
    if (label) {
        label->setScale(scaleX * textScale, scaleY * textScale);
        label->setTag(kLabelTag);
    }
    return label;
}

Label* CCMenuPopup::addTextTo(Node& parent, const std::string& text, int font, Vec2 at, int z) {
    auto label = Label::createWithBMFont(GameData.GetFontPath(static_cast<eFontSize>(font)), text);
    if (!label) {
        return nullptr;
    }
    label->setColor(kTextColour);
    label->setOpacity(kTextOpacity);
    label->setPosition(at);
    parent.addChild(label, z);
    // The parent owns the label, so the pointer is good for as long as the label stays attached;
    // callers use it for adjustments right after creation.
    return label.get();
}

void CCMenuPopup::addLabel() {
    switch (kind) {
        case kLevelStart:
            addStartLabels();
            break;
        case kLevelResult:
            addResultLabels();
            break;
        case kQuitLevel:
        case kRestartLevel:
            addText("Are you sure you want", 2, 0.9f, 1.1f, 0.65f, 1);
            addText(kind == kRestartLevel ? "to restart this level?" : "to quit this level?", 2, 0.9f, 1.1f,
                    0.5f, 1);
            addText("You will lose 1 token.", 2, 0.9f, 1.1f, 0.35f, 1);
            break;
        case kUseShuffle:
        case kUseUndo:
            addText(kind == kUseShuffle ? "Use 1 Shuffle?" : "Use 1 Undo?", 2, 0.9f, 1.1f, 0.85f, 1);
            break;
        case kShuffleLocked:
        case kUndoLocked:
            addText(kind == kShuffleLocked ? "Complete level 10 to" : "Complete level 20 to", 1, 0.9f, 1.1f,
                    0.85f, 1);
            addText(kind == kShuffleLocked ? "unlock the Shuffle powerup." : "unlock the Undo powerup.", 1,
                    0.9f, 1.1f, 0.75f, 1);
            break;
        case kShuffleUnlocked:
        case kUndoUnlocked:
            addText("Outstanding! You've just", 1, 0.9f, 1.1f, 0.85f, 1);
            addText(kind == kShuffleUnlocked ? "unlocked the Shuffle powerup." : "unlocked the Undo powerup.",
                    1, 0.9f, 1.1f, 0.75f, 1);
            break;
        default:
            break;
    }
    // The start and the result add the professor in their own helpers because they attach the held
    // goal or the sparkles to him. Adding him here as well would draw him twice.
    if (kind != kLevelStart && kind != kLevelResult) {
        addProfessor();
    }
}

void CCMenuPopup::addResultLabels() {
    addText(levelTitle("Level %d Completed", "Bonus Level %d Completed"), 1, 0.9f, 1.1f, 0.85f, 1);
    addTallyLines();
    Sprite* professor = addProfessor();
    if (!professor) {
        return;
    }
    const Size box = professor->getBoundingBox().size;
    // The point lies near his upper right: a box of 200 by 300 gives (160, 270). It is used as a
    // position inside the professor, which fits because addProfessor leaves him unscaled.
    const Vec2 p(static_cast<float>(static_cast<int>(0.8f * box.width)),
                 static_cast<float>(static_cast<int>(0.9f * box.height)));
    // A flash lasts 3 seconds and is followed by a pause of 6, a cycle of 9. Delays of 0, 3 and 6
    // make the three sparkles take turns without a gap; changing one number breaks that rhythm.
    addSparkle(*professor, {p.x + 7 * ls(), p.y + 3 * ls()}, 0, 6);
    addSparkle(*professor, {p.x - 10 * ls(), p.y + ls()}, 3, 6);
    addSparkle(*professor, {p.x - 4 * ls(), p.y - 14 * ls()}, 6, 6);
    // Building the popup is what grants the reward, so this must run once for each result.
    if (GameData.firstThreeStars) {
        addBonusReward(*professor);
    }
}

// The professor of the kind, with his shadow; null when his image is missing.
Sprite* CCMenuPopup::addProfessor() {
    // These defaults serve the power-up kinds; the branches below replace what differs.
    const char* image = "Professor/professor_pointer.png";
    float x = 0.5f, y = 0.52f;
    int z = 1;
    if (kind == kLevelStart) {
        image = "Professor/professor_start.png", x = 0.2f, y = 0.24f, z = 10;
    } else if (kind == kLevelResult) {
        // Beside the texts, left of the stars and above Retry: clear of every button.
        image = "Professor/professor_award.png", x = 0.125f, y = 0.5f, z = 10;
    } else if (kind == kQuitLevel || kind == kRestartLevel) {
        image = "Professor/professor_stop.png", y = 0.82f;
    }
    const std::string path = GameData.getResourcePath(image);
    auto professor = Sprite::create(path);
    if (!professor) {
        return nullptr;
    }
    const Vec2 at(getContentSize().width * x, getContentSize().height * y);
    // Shadow and professor have the same z, so the shadow is added first to be drawn beneath him.
    // They also share a tag, which therefore does not single out the professor; use the returned
    // pointer for that.
    if (auto shadow = shadowOf(path, at, 1.0f)) {
        addChild(shadow, z, kProfessorTag);
    }
    professor->setPosition(at);
    addChild(professor, z, kProfessorTag);
    return professor.get();
}

void CCMenuPopup::addHeldGoal(Sprite& professor) {
    const HeldGoal held = heldGoalFor(goals, textScale, getScale());
    const std::shared_ptr<Sprite>& icon = held.icon;
    if (!icon) {
        return;
    }
    // The scale must be set before the bounding box is read, because the placement below depends
    // on the scaled size.
    icon->setScale(held.scale);
    const Size box = icon->getBoundingBox().size;
    // This puts the icon flush with the professor's right and bottom edges. With a width of 120
    // and a scaled icon of 40 by 50, the centre is (100, 25), so the icon spans 80 to 120 across
    // and 0 to 50 up.
    const Vec2 at(static_cast<float>(static_cast<int>(professor.getContentSize().width)) - 0.5f * box.width,
                  0.5f * box.height);
    icon->setPosition(at);
    if (auto shadow = shadowOf(held.shadowImage, at, held.scale)) {
        // The negative z places shadow and icon behind the professor's own image, and the order of
        // adding keeps the shadow behind the icon.
        professor.addChild(shadow, -1);
    }
    professor.addChild(icon, -1, held.tag);
}

void CCMenuPopup::addSparkle(Node& parent, Vec2 position, float delay, float interval) {
    auto sparkle = Sprite::create(GameData.getResourcePath("sparkle.png"));
    if (!sparkle) {
        return;
    }
    sparkle->setPosition(position);
    sparkle->setScale(0.1f);
    sparkle->setOpacity(0);
    // Each Spawn lasts as long as its longest part, the 1.5-second turn, so appearing and
    // vanishing take 3 seconds together. The sparkle then stays invisible for the interval, ending
    // at the scale and opacity it began with, ready for the next round.
    auto flash = Sequence::create(
        Spawn::create(FadeTo::create(0.25f, 255), ScaleTo::create(0.5f, 0.7f), RotateBy::create(1.5f, 180)),
        Spawn::create(FadeTo::create(0.75f, 0), ScaleTo::create(1.0f, 0.1f), RotateBy::create(1.5f, 180)),
        DelayTime::create(interval));
    sparkle->runAction(Sequence::create(DelayTime::create(delay), Repeat::create(flash, kSparkleRepeats)));
    parent.addChild(sparkle, 1);
}

// A first three-star result earns a power-up or a continue, once shuffle is open.
void CCMenuPopup::addBonusReward(Sprite& professor) {
    if (!GameData.shuffleUnlocked) {
        return;
    }
    auto token = Sprite::create(GameData.getResourcePath("token.png"));
    if (!token) {
        return;
    }
    const Size box = professor.getBoundingBox().size;
    token->setPosition(static_cast<float>(static_cast<int>(-0.04f * box.width)),
                       static_cast<float>(static_cast<int>(0.73f * box.height)));
    token->setRotation(-20);
    const Size tokenSize = token->getContentSize();
    // The texts are placed by fractions of the token's unscaled size and become its children, so
    // they tilt with it.
    const auto tokenText = [&token, tokenSize](const std::string& text, float scale, float y) {
        auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
        if (label) {
            label->setColor(kTextColour);
            label->setScale(scale);
            label->setPosition(0.5f * tokenSize.width, y * tokenSize.height);
            token->addChild(label, 1);
        }
    };
    tokenText("1", 0.6f, 0.66f);

    // With undo unlocked, 0 to 9 gives an undo, 10 to 15 a shuffle and 16 to 19 a continue: 10, 6
    // and 4 chances in 20. While undo is locked, every draw ends in a shuffle.
    const int draw = static_cast<int>(GameData.randomSource.next() % 20);
    if (GameData.undoUnlocked && draw <= 9) {
        GameData.undos += 1;
        // The new total is stored, not the increment, so the counter has to be raised first. Each
        // branch must keep counter, key and caption in agreement.
        GameData.database->SetVarAsInt("undos", GameData.undos);
        tokenText("Undo", 0.6f, 0.33f);
    } else if (GameData.undoUnlocked && draw >= 16) {
        GameData.continues += 1;
        GameData.database->SetVarAsInt("continues", GameData.continues);
        tokenText("Continue", 0.5f, 0.33f);
    } else {
        GameData.shuffles += 1;
        GameData.database->SetVarAsInt("shuffles", GameData.shuffles);
        tokenText("Shuffle", 0.5f, 0.33f);
    }
    professor.addChild(token, 1);

    const Vec2 q(static_cast<float>(static_cast<int>(0.04f * box.width)),
                 static_cast<float>(static_cast<int>(0.73f * box.height)));
    // With a pause of 7 the cycle is 10 seconds; the flashes start at 1, 4 and 7, between those at
    // the professor's upper right at first, then drift against their 9-second cycle.
    addSparkle(professor, {q.x + 9 * ls(), q.y + 3 * ls()}, 1, 7);
    addSparkle(professor, {q.x - 18 * ls(), q.y + 6 * ls()}, 4, 7);
    addSparkle(professor, {q.x - 6 * ls(), q.y - 16 * ls()}, 7, 7);
}
