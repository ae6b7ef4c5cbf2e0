/*
 * Builds a potion as a stack of sprites around one image and runs its changes of look as timed
 * actions. Loading fills the members in order, since the overlays are found by image name and
 * placed by the potion's size. Overlay members are plain pointers to children and may be null, so
 * code checks them before use and clears them when the child is on its way out. The three endings
 * (pop, collect, fade) share one pattern: mark the potion as popping, drop the decorations, send
 * the overlays off, stop running actions, then start a last sequence that takes the potion off its
 * parent.
 */
#include "level/CCPotion.h"

#include "board/GameVocabulary.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/FileSource.h"
#include "engine/JumpTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/TextureSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/RisingDecorations.h"
#include "state/CGameData.h"

namespace {

// Sets the pace of a pop: the potion fades for 0.85 × 0.35 = 0.2975 s and its overlays for 0.75 ×
// 0.35 = 0.2625 s, so the overlays are gone first.
constexpr float kPopSeconds = 0.35f;

// Without a file source the path is empty, and variant names are then looked up as they stand.
std::string writablePath() {
    const FileSource* files = Director::instance().getFileSource();
    return files ? files->getWritablePath() : "";
}

}  // namespace

std::shared_ptr<CCPotion> CCPotion::create(const std::string& name, char code, int type, float scale) {
    auto potion = std::make_shared<CCPotion>();
    return potion->initPotion(name, code, type, scale) ? potion : nullptr;
}

// Answers false before any member is changed when there is no texture source or no image; create
// turns that into null.
bool CCPotion::initPotion(const std::string& name, char code, int type, float scale) {
    TextureSource* textures = Director::instance().getTextureSource();
    auto image = textures ? textures->loadTexture(GameData.getResourcePath("Potions/" + name)) : nullptr;
    if (!image) {
        return false;
    }
    setTexture(std::move(image));
    setImageFile(GameData.getResourcePath("Potions/" + name));
    code_ = code;
    // Must be set before the first overlay is added, because variant() builds its file names from
    // it.
    imageName_ = name;
    type_ = type;
    // Compares the name up to its first dot, so "poison_potion.png" matches; a name without a dot
    // is compared whole. A match overrides the type the caller passed.
    if (name.substr(0, name.find('.')) == "poison_potion") {
        colour_ = Color3B::white();
        type_ = kTypePoison;
    }
    if (code == CellCode::kEmpty) {
        colour_ = Color3B::white();
    }

    whiteOverlay_ = addOverlay("white_", 0.95f, -1);
    grayOverlay_ = addOverlay("gray_", 1.0f, -2);
    // The back copy comes from the potion's own resource image rather than a variant in the
    // writable folder. It starts invisible and is shown by a flash or by the super look.
    if (auto copy =
            Sprite::createWithTexture(textures->loadTexture(GameData.getResourcePath("Potions/" + name)))) {
        copy->setOpacity(0);
        copy->setScale(1.04f);
        copy->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        backCopy_ = copy.get();
        addChild(copy, -3);
    }
    glow_ = addOverlay("white_", 1.0f, -4);
    // Kept for the puffs of the potion's bubbles, which would otherwise look the file up each time.
    smokeImage_ = textures->loadTexture(GameData.getResourcePath("smoke.png"));
    if (auto smoke = smokeSprite()) {
        smoke->setOpacity(0);
        smoke->setPosition(smoke->getContentSize().width / 2, smoke->getContentSize().height / 2);
        smoke_ = smoke.get();
        addChild(smoke, 1);
    }
    setScale(scale);

    // From here on type_ is tested, not the parameter, since the name may have turned the potion
    // into poison.
    if (type_ != kTypePoison && code_ != CellCode::kEmpty) {
        addBubbles();
    }
    // The potion has no parent yet, so startPowerUp skips the flash here. A poison potion matches
    // none of its power branches and only shakes.
    if (code_ != CellCode::kEmpty && type_ != kTypeNormal) {
        startPowerUp(type_);
    }
    return true;
}

// Variants are read from the writable folder under prefix plus image name, for example
// "white_red_potion.png"; null when the texture cannot be loaded.
std::shared_ptr<Sprite> CCPotion::variant(const std::string& prefix) const {
    TextureSource* textures = Director::instance().getTextureSource();
    auto texture = textures ? textures->loadTexture(writablePath() + prefix + imageName_) : nullptr;
    auto sprite = texture ? Sprite::createWithTexture(std::move(texture)) : nullptr;
    if (sprite) {
        sprite->setImageFile(prefix + imageName_);
    }
    return sprite;
}

// A transparent variant centred behind (or, with z above 0, in front of) the potion.
Sprite* CCPotion::addOverlay(const std::string& prefix, float scale, int z) {
    auto overlay = variant(prefix);
    if (!overlay) {
        return nullptr;
    }
    overlay->setOpacity(0);
    overlay->setScale(scale);
    overlay->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(overlay, z);
    return overlay.get();
}

std::shared_ptr<Sprite> CCPotion::toWhite(const CCPotion& potion) {
    return potion.variant("white_");
}

std::shared_ptr<Sprite> CCPotion::toGrayScale(const CCPotion& potion) {
    return potion.variant("gray_");
}

void CCPotion::playSound(const char* path, float pitch) const {
    if (GameData.get_SoundOn()) {
        Audio::get().playEffect(path, GameData.soundFxVolume, 0.0f, pitch);
    }
}

// The turns add up to zero (3 - 6 + 6 - 6 + 3), so after 0.8 s the potion is back at the angle it
// started from.
void CCPotion::shakePotion() {
    runAction(Sequence::create(RotateBy::create(0.1f, 3), RotateBy::create(0.2f, -6),
                               RotateBy::create(0.2f, 6), RotateBy::create(0.2f, -6),
                               RotateBy::create(0.1f, 3)));
}

void CCPotion::startPowerUp(int type) {
    shakePotion();
    type_ = type;
    if (type == kTypeNormal) {
        return;
    }
    // The flash is for a potion already on show: one without a parent or scaled to nothing takes
    // its new look without it.
    if (getParent() && getScale() != 0.0f) {
        flashPowerUp(type);
    }
    if (type == kTypeBomb) {
        setPowerOverlay("bomb_", 175, 1, true);
        bombPowerUp();
    } else if (type == kTypeZap) {
        setPowerOverlay("super_", 200, 1, true);
        zapPowerUp();
    } else if (type == kTypeSuper) {
        // White is the neutral tint, so the super potion's overlays show their own colours.
        for (Sprite* overlay : {grayOverlay_, whiteOverlay_}) {
            if (overlay) {
                overlay->setColor(Color3B::white());
            }
        }
        if (auto gray =
                Director::instance().getTextureSource()->loadTexture(writablePath() + "gray_" + imageName_)) {
            // Only the shown texture changes. imageName_ keeps the original name, so the later
            // lookup asks for "zap_" plus that name and not for a variant of the gray file.
            setTexture(std::move(gray));
            setImageFile("gray_" + imageName_);
        }
        if (glow_) {
            glow_->setScale(1.0f);
            glow_->runAction(RepeatForever::create(
                Sequence::create(FadeTo::create(0.35f, 150), FadeTo::create(0.35f, 255))));
        }
        if (backCopy_) {
            backCopy_->setOpacity(255);
            backCopy_->setScale(1.0f);
        }
        setPowerOverlay("zap_", 100, 0, false);
        superPowerUp();
    }
}

// The flash of a potion turning into a power potion: the back copy pulses, the smoke puffs out.
void CCPotion::flashPowerUp(int type) {
    const float scale = getScale();
    if (backCopy_) {
        const bool staysOpaque = type == kTypeBomb || type == kTypeZap || type == kTypeSuper;
        // Read before the copy is made opaque, as other types fade back to this value after the
        // two pulses. Bomb, zap and super keep the copy opaque.
        const uint8_t previous = backCopy_->getOpacity();
        backCopy_->setOpacity(255);
        auto pulse = Sequence::create(ScaleTo::create(0.25f, 1.2f * scale), ScaleTo::create(0.25f, scale));
        backCopy_->runAction(
            Sequence::create(Repeat::create(pulse, 2), FadeTo::create(0.1f, staysOpaque ? 255 : previous)));
    }
    if (smoke_) {
        smoke_->runAction(Spawn::create(ScaleTo::create(0.5f, 2.5f * scale), FadeOut::create(0.75f)));
    }
}

void CCPotion::setPowerOverlay(const std::string& prefix, uint8_t opacity, int z, bool tinted) {
    // The old overlay goes first and the pointer is cleared, so a missing variant leaves the
    // potion with no power overlay rather than a stale pointer.
    if (powerOverlay_) {
        powerOverlay_->removeFromParent();
        powerOverlay_ = nullptr;
    }
    auto overlay = variant(prefix);
    if (!overlay) {
        return;
    }
    overlay->setPosition(backCopy_ ? backCopy_->getPosition()
                                   : Vec2(getContentSize().width / 2, getContentSize().height / 2));
    overlay->setOpacity(opacity);
    if (tinted) {
        overlay->setColor(colour_);
    }
    overlay->setScale(0.97f);
    powerOverlay_ = overlay.get();
    addChild(overlay, z);
}

// Shares the texture loaded once in initPotion, so each call costs a new sprite but no new lookup.
std::shared_ptr<Sprite> CCPotion::smokeSprite() const {
    if (!smokeImage_) {
        return nullptr;
    }
    auto smoke = Sprite::createWithTexture(smokeImage_);
    smoke->setImageFile(GameData.getResourcePath("smoke.png"));
    return smoke;
}

// Safe to repeat: the list is emptied and risers_ cleared, so a second call finds nothing to do.
void CCPotion::removeDecorations() {
    for (Sprite* decoration : decorations_) {
        decoration->stopAllActions();
        decoration->removeFromParent();
    }
    decorations_.clear();
    if (risers_) {
        risers_->stopAllActions();
        risers_->removeFromParent();
        risers_ = nullptr;
    }
}

size_t CCPotion::decorationCount() const {
    return decorations_.size() + (risers_ ? risers_->count() : 0);
}

// Walks the addresses of the members so that each can be set to null at once, while the sprite
// itself lives on until its fade ends and it removes itself. The smoke is left out, which lets the
// puff of a pop play to its end.
void CCPotion::cleanUpSprites(float t) {
    for (Sprite** overlay : {&glow_, &backCopy_, &grayOverlay_, &whiteOverlay_, &powerOverlay_}) {
        if (*overlay) {
            (*overlay)->stopAllActions();
            (*overlay)->runAction(Sequence::create(FadeOut::create(0.75f * t), RemoveSelf::create()));
            *overlay = nullptr;
        }
    }
}

void CCPotion::pop(bool notify) {
    popping_ = true;
    if (smoke_) {
        smoke_->setScale(0.5f);
        smoke_->setColor(colour_);
        smoke_->runAction(Sequence::create(
            Spawn::create(FadeIn::create(0.125f), ScaleTo::create(0.125f, 1.5f)), FadeOut::create(0.1225f)));
    }
    removeDecorations();
    switch (type_) {
        case kTypeNormal:
            normalPop();
            break;
        case kTypeBomb:
            bombPop();
            break;
        case kTypeZap:
            zapPop();
            break;
        case kTypeSuper:
            playSound("Audio/potion_super_pop.wav");
            break;
        // Poison has no pop of its own, but still gets the shared burst below.
        default:
            break;
    }
    throwBurst();
    cleanUpSprites(kPopSeconds);
    // Has to come before the closing sequence is started, or it would stop that too and the potion
    // would never be removed.
    stopAllActions();
    // The listener is chosen now and captured, so a later setListener does not affect this pop. It
    // is told after the potion has left its parent, about 0.55 s from here (0.2975 + 0.25).
    CCPotionListener* listener = notify ? listener_ : nullptr;
    runAction(Sequence::create(FadeOut::create(0.85f * kPopSeconds), DelayTime::create(0.25f),
                               CallFunc::create([this, listener] {
                                   removeFromParent();
                                   if (listener) {
                                       listener->OnUpdateTileCompleted();
                                   }
                               })));
}

void CCPotion::collect(Vec2 target) {
    popping_ = true;
    removeDecorations();
    cleanUpSprites(0.4f);
    stopAllActions();
    // One hop, a quarter of the current y high, while the potion shrinks to half its scale; the
    // shrinking ends 0.1 s before the landing.
    runAction(Sequence::create(Spawn::create(JumpTo::create(0.5f, target, getPosition().y / 4, 1),
                                             ScaleTo::create(0.4f, getScale() / 2)),
                               RemoveSelf::create()));
}

void CCPotion::fadeOut() {
    popping_ = true;
    stopAllActions();
    removeDecorations();
    cleanUpSprites(0.1f);
    runAction(Sequence::create(FadeTo::create(0.15f, 0), DelayTime::create(0.25f), RemoveSelf::create()));
}

void CCPotion::fadeHintOverlaysTo(uint8_t opacity) {
    for (Sprite* overlay : {grayOverlay_, whiteOverlay_}) {
        if (overlay) {
            overlay->runAction(FadeTo::create(0.2f, opacity));
        }
    }
}

void CCPotion::startHint(float scale) {
    // Set during the 3 s wait as well, so a hint counts as running before anything is seen. Three
    // pulses of 1 s follow, which makes about 6 s in all.
    hintRunning_ = true;
    // Copied into the callbacks below, because they run long after this method has returned.
    auto overlaysTo = [this](uint8_t opacity) { fadeHintOverlaysTo(opacity); };
    auto grow = Spawn::create(ScaleTo::create(0.5f, 1.08f * scale), FadeTo::create(0.3f, 150));
    auto shrink = Spawn::create(ScaleTo::create(0.5f, scale), FadeTo::create(0.3f, 255));
    auto hint = Sequence::create(DelayTime::create(3.0f),
                                 CallFunc::create([overlaysTo] { overlaysTo(255); }),  // onHintBegin
                                 Repeat::create(Sequence::create(grow, shrink), 3),
                                 CallFunc::create([this, overlaysTo] {  // onHintFinished
                                     hintRunning_ = false;
                                     overlaysTo(0);
                                 }));
    hint->setTag(kHintActionTag);
    runAction(hint);
}

void CCPotion::setSelectedLook(bool selected) {
    // Leaves the closing fade alone; setting the opacity here would make a vanishing potion jump
    // back into view.
    if (popping_) {
        return;
    }
    for (Sprite* overlay : {grayOverlay_, whiteOverlay_}) {
        if (overlay) {
            // A hint's overlay fade may still be running and would overwrite the opacity set next.
            overlay->stopAllActions();
            overlay->setOpacity(selected ? 255 : 0);
        }
    }
    setOpacity(selected ? 50 : 255);
}

void CCPotion::stopHint(float scale) {
    // Stopping by tag spares the potion's other actions. The hint's final callback then never
    // runs, so the flag, scale, opacity and overlays are put back here; the caller gives the scale
    // because the current one may be mid-pulse.
    stopActionByTag(kHintActionTag);
    hintRunning_ = false;
    setScale(scale);
    setOpacity(255);
    fadeHintOverlaysTo(0);
}
