// The end of a popup: the press, the pop (a sound, smoke, a sparkle, everything fading) and,
// 0.45 s after the press, where it leads.
#include "app/SceneTable.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Menu.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "map/CCMenuPopup.h"
#include "map/CCMenuPopupOwner.h"
#include "map/LevelNumbers.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Takes a popup from the press to its removal, once. The handlers record the choice in a flag and
// call pop(), which starts the effects, asks destination() for the member function that the kind
// and flags stand for, and queues it behind the fade. Flags must be set before pop(), because they
// are read there and not again when the delay ends. The destination then changes the scene itself
// or calls the owner through liveOwner(), which gives null once an owner that is a node has gone.
constexpr int kOverPopupZ = 1000;
constexpr float kContentFadeSeconds = 0.05f;
constexpr float kPopupFadeSeconds = 0.1f;
// Counted from the end of the popup's 0.1 s fade, which makes the 0.45 s; changing either constant
// moves the destination.
constexpr float kDestinationDelay = 0.35f;
constexpr float kRemovalDelay = 0.05f;
constexpr float kQuietRemovalDelay = 0.01f;

void stopMusic() {
    AudioEngine& audio = Audio::get();
    if (audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic();
    }
}

void fadeAway(Node& node) {
    node.runAction(FadeTo::create(kContentFadeSeconds, 0));
}

// A figure's picture goes with him; the super potion he holds fades as potions do.
void fadeFigure(Node& figure) {
    fadeAway(figure);
    for (const NodePtr& child : figure.getChildren()) {
        if (child->getTag() == CCMenuPopup::kHeldTileTag) {
            // Ends the potion's own motion before the closing sequence starts; stopping afterwards
            // would cancel the fade and the removal too.
            child->stopAllActions();
            child->runAction(
                Sequence::create(FadeTo::create(0.15f, 0), DelayTime::create(0.25f), RemoveSelf::create()));
            continue;
        }
        fadeAway(*child);
        // Removes what hangs on the child, not the child itself, so the list being walked does not
        // change.
        child->removeAllChildren();
    }
}

}  // namespace

// The flag is set before pop() because destination() is read inside it. The test keeps a late
// press from recording a choice that pop() would then ignore, so at most one choice is ever set.
void CCMenuPopup::OnRetryLevel(Node* sender) {
    if (!popped) {
        retryChosen = true;
    }
    pop(sender);
}

void CCMenuPopup::OnNextLevel(Node* sender) {
    if (!popped) {
        nextChosen = true;
    }
    pop(sender);
}

void CCMenuPopup::OnBonusLevel(Node* sender) {
    if (!popped) {
        bonusChosen = true;
    }
    pop(sender);
}

void CCMenuPopup::OnConfirmShuffle(Node* sender) {
    if (!popped) {
        shuffleChosen = true;
    }
    pop(sender);
}

void CCMenuPopup::OnConfirmUndo(Node* sender) {
    if (!popped) {
        undoChosen = true;
    }
    pop(sender);
}

void CCMenuPopup::closeMenu(Node* sender) {
    if (popped) {
        return;
    }
    // The unlocked notices keep the owner's touches held until endLevel is due, so they leave
    // before the release below.
    if (endLevelOnClose) {
        pop(sender);
        return;
    }
    // Must come before pop(): it turns the level start and the quit and restart questions from
    // their usual destination to none.
    closedByButton = true;
    pop(sender);
    // Needed here because a pop without a destination never gives the touches back. Where one does
    // follow, as for the locked notices, its own release finds nothing held and does nothing.
    releaseOwnerTouches();
    if (closeCallback) {
        closeCallback();
    }
}

// Sets no choice flag, which is how destination() tells the way to the map from Retry, Next and
// Bonus.
void CCMenuPopup::onMapScene(Node* sender) {
    if (Node* menu = getChildByTag(kCloseMenuTag)) {
        menu->setVisible(false);
    }
    pop(sender);
}

void CCMenuPopup::pop(Node*) {
    if (popped) {
        return;
    }
    if (GameData.get_SoundOn()) {
        Audio::get().playEffect("Audio/bubble_pop.wav", GameData.soundFxVolume, 0.0f, 1.0f);
    }
    // From here on further presses are ignored, touchBegan no longer claims fingers and update()
    // no longer restarts the wobble on a resize.
    popped = true;
    Node* parent = getParent();
    std::shared_ptr<Sprite> smoke = parent ? Sprite::create(GameData.getResourcePath("smoke.png")) : nullptr;
    if (smoke) {
        smoke->setScale(12);
        smoke->setPosition(getPosition());
        // Added to the parent, not the popup, so its 0.5 s fade can finish even when the popup is
        // removed after 0.11 s.
        parent->addChild(smoke, kOverPopupZ);
    }
    // Must precede the closing sequence, which it would otherwise cancel. It also drops a growth
    // still under way, whose last step, startBubbleActions, stops all actions and would end the
    // closing with them.
    stopAllActions();
    fadeChildren();
    sparkleOnParent();

    const Destination where = destination();
    if (where) {
        // The fade ends at 0.1 s, the destination runs at 0.45 s and the popup is removed at 0.5
        // s.
        runAction(Sequence::create(FadeOut::create(kPopupFadeSeconds), DelayTime::create(kDestinationDelay),
                                   CallFunc::create([this, where] {
                                       // Given back first: what follows may open the next popup.
                                       releaseOwnerTouches();
                                       (this->*where)();
                                   }),
                                   DelayTime::create(kRemovalDelay), RemoveSelf::create()));
    } else {
        runAction(Sequence::create(FadeOut::create(kPopupFadeSeconds), DelayTime::create(kQuietRemovalDelay),
                                   RemoveSelf::create()));
    }
    // The glow carries none of the tags fadeChildren() handles, so it is faded here, in step with
    // the panel.
    if (glowSprite) {
        glowSprite->stopAllActions();
        glowSprite->runAction(FadeOut::create(kPopupFadeSeconds));
    }
    if (smoke) {
        smoke->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
    }
}

void CCMenuPopup::fadeChildren() {
    for (const NodePtr& child : getChildren()) {
        switch (child->getTag()) {
            case kLabelTag:
            case kStarTag:
            case kStarScoreTag:
            case kGoalBubbleTag:
            case kLimitBubbleTag:
            case kScoreLineTag:
            case kBonusLineTag:
            case kTotalLineTag:
                fadeAway(*child);
                break;
            case kProfessorTag:
                fadeFigure(*child);
                break;
            case kButtonMenuTag:
            case kBonusMenuTag:
            case kCloseMenuTag:
                if (auto* menu = dynamic_cast<Menu*>(child.get())) {
                    // Disabled and hidden rather than removed: the press being handled usually
                    // comes from an item of one of these menus, and the children are being walked.
                    menu->setEnabled(false);
                }
                child->setVisible(false);
                break;
            default:
                break;
        }
    }
}

// One sparkle flashes somewhere on a grid of nine spots of the scene as the popup goes.
void CCMenuPopup::sparkleOnParent() {
    Node* parent = getParent();
    auto sparkle = parent ? Sprite::create(GameData.getResourcePath("sparkle.png")) : nullptr;
    if (!sparkle) {
        return;
    }
    RandomSource& random = GameData.decorationRandom;
    // Both coordinates are taken from the parent's width in whole units. A width of 1000 gives
    // 300, 475 or 650 for each.
    const float P = static_cast<float>(static_cast<int>(parent->getBoundingBox().size.width));
    const int i = random.below(3);
    const int j = random.below(3);
    sparkle->setScale(static_cast<float>(random.below(3) + 8) * textScale * textScale);
    sparkle->setPosition(static_cast<float>(static_cast<int>(0.3f * P + static_cast<float>(i) * 0.175f * P)),
                         static_cast<float>(static_cast<int>(0.3f * P + static_cast<float>(j) * 0.175f * P)));
    sparkle->setRotation(static_cast<float>(random.below(90)));
    sparkle->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create()));
    parent->addChild(sparkle, kOverPopupZ);
}

// The order decides. A level start, quit or restart closed by its button fails its own test, finds
// no flag set further down and ends at null. The result always has a destination, with the map as
// the fallback.
CCMenuPopup::Destination CCMenuPopup::destination() const {
    if (kind == kLevelStart && !closedByButton) {
        return &CCMenuPopup::playLevel;
    }
    if (kind == kLevelResult) {
        return retryChosen   ? &CCMenuPopup::retryLevel
               : nextChosen  ? &CCMenuPopup::nextLevel
               : bonusChosen ? &CCMenuPopup::bonusLevel
                             : &CCMenuPopup::goToMapScene;
    }
    if (kind == kQuitLevel && !closedByButton) {
        return &CCMenuPopup::goToMapScene;
    }
    if (kind == kRestartLevel && !closedByButton) {
        return &CCMenuPopup::retryLevel;
    }
    if (shuffleChosen) {
        return &CCMenuPopup::shuffle;
    }
    if (undoChosen) {
        return &CCMenuPopup::undo;
    }
    if (endLevelOnClose) {
        return &CCMenuPopup::endLevel;
    }
    // closedByButton is not asked here: OK and the corner button both have to reach the owner's
    // resetShowMenu().
    if (kind == kUndoLocked || kind == kShuffleLocked) {
        return &CCMenuPopup::resetMenuPopup;
    }
    return nullptr;
}

void CCMenuPopup::playLevel() {
    stopMusic();
    SceneTable::replaceWith(SceneId::Level);
}

void CCMenuPopup::nextLevel() {
    const int next = LevelNumbers::next(GameData.currentLevel, GameData.levelCount);
    // Zero means there is no level to go on to, so the map opens with its prompt flag raised.
    if (next == 0) {
        GameData.moreLevelsPrompt = true;
        SceneTable::replaceWith(SceneId::Map);
        return;
    }
    if (GameData.GetLevel(next).locked) {
        Log::print("CCMenuPopup: level %d is still locked", next);
        return;
    }
    // Set after the lock test, so a refused move leaves the current level as it was; the popup
    // then just goes away.
    GameData.currentLevel = next;
    SceneTable::replaceWith(SceneId::Level);
}

void CCMenuPopup::bonusLevel() {
    // Has no test for a missing bonus level, unlike nextLevel(); it relies on the Bonus button
    // being added just where offersBonus() agrees.
    const int bonus = LevelNumbers::bonus(GameData.currentLevel);
    if (GameData.GetLevel(bonus).locked) {
        Log::print("CCMenuPopup: level %d is still locked", bonus);
        return;
    }
    GameData.currentLevel = bonus;
    stopMusic();
    SceneTable::replaceWith(SceneId::Level);
}

// Serves both Retry on the result and Yes on the restart question. Without a live owner nothing is
// restarted.
void CCMenuPopup::retryLevel() {
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->reset(nullptr);
    }
}

void CCMenuPopup::goToMapScene() {
    stopMusic();
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->Quit(nullptr);
        // A live owner does the leaving itself; the scene is replaced from here just when there is
        // none.
        return;
    }
    SceneTable::replaceWith(SceneId::Map);
}

void CCMenuPopup::endLevel() {
    endLevelOnClose = false;
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->OnLevelCompletedFinished();
    }
}

void CCMenuPopup::resetMenuPopup() {
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->resetShowMenu();
    }
}

// Runs after the owner's touches are given back. If the owner has gone during the delay, the
// confirmed shuffle is dropped, as is an undo below.
void CCMenuPopup::shuffle() {
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->OnConfirmShuffle();
    }
}

void CCMenuPopup::undo() {
    if (CCMenuPopupOwner* target = liveOwner()) {
        target->OnConfirmUndo();
    }
}
