// The burst of a bubble: a pop and a puff of smoke, the contents going one after another with
// a sparkle each, the bubble fading, then the step of its kind.
#include <vector>

#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/DelayTime.h"
#include "engine/FadeOut.h"
#include "engine/Menu.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioEngine.h"
#include "level/CCBubblePopup.h"
#include "level/CCPotion.h"
#include "state/CGameData.h"

namespace {

constexpr int kSmokeZ = 1000;
constexpr float kSmokeScale = 12.0f;
constexpr float kContentStepSeconds = 0.1f;
constexpr float kLabelFadeSeconds = 0.05f;
constexpr float kGoalBubbleFadeSeconds = 0.1f;
constexpr float kSparkleFadeSeconds = 0.2f;
constexpr float kBubbleFadeSeconds = 0.1f;

// A goal bubble bursts: its potion fades away, the bubble and its count with it.
void burstGoalBubble(Node& goalBubble, float delay) {
    // Only the potion is told to fade by itself. The count needs no step, because addGoalBubble
    // lets the bubble's opacity cascade to its children.
    goalBubble.runAction(Sequence::create(DelayTime::create(delay), CallFuncN::create([](Node* bubble) {
                                              for (const NodePtr& child : bubble->getChildren()) {
                                                  if (auto* potion = dynamic_cast<CCPotion*>(child.get())) {
                                                      potion->fadeOut();
                                                  }
                                              }
                                          }),
                                          FadeOut::create(kGoalBubbleFadeSeconds)));
}

void burstContent(Node& content, float delay) {
    // Ends endless motions such as a goal bubble's breathing before the burst is queued; stopping
    // them later would cancel the burst too.
    content.stopAllActions();
    if (content.getTag() == CCBubblePopup::kGoalBubbleTag) {
        burstGoalBubble(content, delay);
    } else if (dynamic_cast<Menu*>(&content)) {
        content.runAction(Sequence::create(DelayTime::create(delay),
                                           CallFuncN::create([](Node* menu) { menu->removeAllChildren(); })));
    } else {
        content.runAction(Sequence::create(DelayTime::create(delay), FadeOut::create(kLabelFadeSeconds)));
    }
}

// A sparkle that flashes somewhere on the bubble as one of its contents goes.
void flashSparkle(Node& bubble, float delay) {
    auto sparkle = Sprite::create(GameData.getResourcePath("sparkle.png"));
    if (!sparkle) {
        return;
    }
    RandomSource& random = GameData.decorationRandom;
    const Size size = bubble.getContentSize();
    sparkle->setPosition(size.width * random.between(0.2f, 0.8f), size.height * random.between(0.2f, 0.8f));
    sparkle->setScale(random.between(1.0f, 2.5f));
    sparkle->setRotation(random.between(0.0f, 90.0f));
    // The sparkle is added at once but stays invisible until its delay is over, then fades in 0.2
    // seconds and removes itself.
    sparkle->setOpacity(0);
    sparkle->runAction(Sequence::create(DelayTime::create(delay),
                                        CallFuncN::create([](Node* flash) { flash->setOpacity(255); }),
                                        FadeOut::create(kSparkleFadeSeconds), RemoveSelf::create()));
    bubble.addChild(sparkle, 10);
}

}  // namespace

void CCBubblePopup::pop(Node*) {
    if (popped_) {
        return;
    }
    // The pop handler may take the bubble off the board; it lives until this burst is set up.
    const NodePtr keepAlive = handle();
    if (GameData.get_SoundOn()) {
        Audio::get().playEffect("Audio/bubble_pop.wav", GameData.soundFxVolume, 0.0f, 1.0f);
    }
    // Set before the rest, so a touch, a button or a second call finds the bubble already burst.
    popped_ = true;
    // Has to precede runAfterBurst, whose closing steps are actions of this same bubble and would
    // be stopped too.
    stopAllActions();
    disableButtons();
    undimWindow();
    puffSmoke();
    const float delay = burstContents();
    if (kind_ == kFailed && !continued_) {
        chargeFailureToken();
    }
    runAfterBurst(delay);
    // Called last, with the token settled and the closing steps queued, so the handler sees a
    // finished setup.
    if (popHandler_) {
        popHandler_();
    }
}

void CCBubblePopup::puffSmoke() {
    // This is whatever node the bubble hangs on, which for a failure is usually the scene. The
    // smoke is placed beside the bubble in the same coordinates, so it neither fades nor scales
    // with it, and removes itself after 0.6 seconds.
    Node* boardLayer = getParent();
    auto smoke = boardLayer ? Sprite::create(GameData.getResourcePath("smoke.png")) : nullptr;
    if (!smoke) {
        return;
    }
    smoke->setPosition(getPosition());
    smoke->setScale(kSmokeScale);
    smoke->runAction(Sequence::create(DelayTime::create(0.1f), FadeOut::create(0.5f), RemoveSelf::create()));
    boardLayer->addChild(smoke, kSmokeZ);
}

// Answers when the last content has gone.
float CCBubblePopup::burstContents() {
    float delay = 0.0f;
    // A copy, because flashSparkle adds children to this bubble during the loop; the new sparkles
    // must not be burst as contents.
    const std::vector<NodePtr> contents = getChildren();
    for (const NodePtr& content : contents) {
        if (content.get() == halo_) {
            continue;
        }
        burstContent(*content, delay);
        flashSparkle(*this, delay);
        delay += kContentStepSeconds;
    }
    // Four contents start at 0, 0.1, 0.2 and 0.3 seconds and the answer is 0.4, by when the last
    // has faded.
    return delay;
}

void CCBubblePopup::runAfterBurst(float delay) {
    if (halo_) {
        halo_->stopAllActions();
        halo_->runAction(Sequence::create(DelayTime::create(delay), FadeOut::create(kBubbleFadeSeconds)));
    }
    std::vector<FiniteTimeActionPtr> steps{DelayTime::create(delay), FadeOut::create(kBubbleFadeSeconds)};
    // Each wait counts from the end of the step before it, not from the start of the burst. The
    // callbacks copy the step pointer, since the list itself ends with this function.
    const auto then = [&steps, this](float seconds, void (CCBubblePopup::*step)(Node*)) {
        steps.push_back(DelayTime::create(seconds));
        steps.push_back(CallFunc::create([this, step] { (this->*step)(this); }));
    };
    // With a delay of 0.4 the bubble has faded at 0.5, endLevel runs at 0.95 and the clean-up at
    // 1.85.
    if (kind_ == kCompleted) {
        then(0.45f, &CCBubblePopup::endLevel);
        then(0.9f, &CCBubblePopup::cleanUpSprites);
    } else if (kind_ == kShuffling) {
        then(0.45f, &CCBubblePopup::shuffle);
        then(0.9f, &CCBubblePopup::cleanUpSprites);
    } else if (kind_ == kFailed && !continued_) {
        then(0.35f, &CCBubblePopup::goToMapScene);
        then(0.05f, &CCBubblePopup::cleanUpSprites);
    } else {
        // Goals and continued failures have no step of their own, and the wait equals 0.45 plus
        // 0.9, so they are cleaned up as late after the fade as the completed and shuffling
        // bubbles.
        then(1.35f, &CCBubblePopup::cleanUpSprites);
    }
    runAction(Sequence::create(steps));
}
