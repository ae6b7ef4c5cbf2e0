// The failure bubble's account of the attempt, its buttons, and the free reward it hands out
// after seven failures in a row.
#include <string>

#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Menu.h"
#include "engine/Repeat.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "level/BubbleParts.h"
#include "level/CCBubblePopup.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

using namespace BubbleParts;

namespace {

constexpr float kRewardBubbleScale = 0.32f;
// Sparkles "forever": a repeat count no session reaches.
constexpr unsigned kPracticallyForever = 1000000;

// The free reward of the seventh failure in a row, counted and saved (the reward and the end of
// the run of failures together); answers its name.
const char* grantFreeReward() {
    const int draw = GameData.randomSource.below(20);
    const char* name = "Continue";
    GameData.database->Transaction([&] {
        if (draw < 10) {
            name = "Undo";
            GameData.database->SetVarAsInt("undos", ++GameData.undos);
        } else if (draw < 16) {
            name = "Shuffle";
            GameData.database->SetVarAsInt("shuffles", ++GameData.shuffles);
        } else {
            GameData.database->SetVarAsInt("continues", ++GameData.continues);
        }
        GameData.failedInARow = 0;
        GameData.database->SetVarAsInt("failedinarow", 0);
        if (GameData.tokens == 1) {
            GameData.AddToken();
        }
    });
    return name;
}

// 23230 as "23,230".
std::string withThousands(int number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return number < 0 ? "-" + digits : digits;
}

// The token clock as it will read once this failure's token is gone: a stopped clock starts
// with the whole interval.
std::string timeToNextToken() {
    const std::string running = GameData.GetTimeRemainingUntilNextToken();
    if (!running.empty()) {
        return running;
    }
    const int seconds = static_cast<int>(GameData.tokenInterval);
    return string_format("%02d:%02d", seconds / 60, seconds % 60);
}

}  // namespace

// The score reached and what the failure costs: the token, those left, and when the next comes.
void CCBubblePopup::addFailureAccount(Sprite& sprite, float top) {
    const int left = GameData.tokens - (failureTokenCharged_ ? 0 : 1);
    const std::string lines[] = {
        "Score " + withThousands(GameData.levelScore),
        string_format("1 token lost: %d left, next in ", left < 0 ? 0 : left) + timeToNextToken(),
    };
    for (int line = 0; line < 2; ++line) {
        addText(sprite, lines[line], FONT_SIZE_1,
                placeIn(sprite, 0.5f, top - 0.05f * static_cast<float>(line)), 0.75f * textScale_);
    }
}

void CCBubblePopup::addFailureButtons() {
    const float gap = 10 * GameData.layoutScale;
    auto buttons = Menu::create();
    if (auto retry = bubbleButton({0.45f, 0.2f, {255, 200, 0}, {220, 185, 0}, 255},
                                  [this](Node* sender) { retryLevel(sender); })) {
        addText(*retry, "Retry", FONT_SIZE_2, placeIn(*retry, 0.5f, 0.5f), textScale_);
        buttons->addChild(retry);
    }
    const bool continueOffered = !GameData.shuffleFailed && GameData.continues > 0;
    if (continueOffered) {
        if (auto offer = bubbleButton({0.45f, 0.2f, {0, 225, 0}, {0, 200, 0}, 255},
                                      [this](Node* sender) { continueLevel(sender); })) {
            addText(*offer, "Use 1 Continue", FONT_SIZE_1, placeIn(*offer, 0.5f, 0.63f), 0.8f * textScale_);
            addText(*offer, levelHasTimeLimit() ? "+ 30 seconds" : "5 extra moves", FONT_SIZE_1,
                    placeIn(*offer, 0.5f, 0.33f), 0.7f * textScale_);
            buttons->addChild(offer);
        }
    }
    buttons->alignItemsVerticallyWithPadding(gap);
    buttons->setPosition(placeIn(*this, 0.5f, 0.3f));
    for (const NodePtr& button : buttons->getChildren()) {
        addSimpleBubbleMotion(*button, 1.0f, 1.0f);
    }
    addChild(buttons, 3, kButtonMenuTag);

    auto closeMenu = Menu::create();
    const ButtonLook closeLook{0.15f, 0.15f, {220, 220, 220}, {180, 180, 180}, 220};
    if (auto close = bubbleButton(closeLook, [this](Node* sender) { onMapScene(sender); })) {
        for (Node* image : {close->getNormalImage(), close->getSelectedImage()}) {
            // The image's own space is the whole popup.png, squeezed by its scale.
            const Rect full = static_cast<Sprite*>(image)->getTextureRect();
            if (auto cross = addPicture(*image, "Buttons/close.png",
                                        {full.size.width / 2, full.size.height / 2}, 4.5f)) {
                cross->setOpacity(220);
            }
        }
        addSimpleBubbleMotion(*close, 1.0f, 1.0f);
        closeMenu->addChild(close);
    }
    closeMenu->setPosition(placeIn(*this, 0.83f, 0.83f));
    addChild(closeMenu, 3, kCloseMenuTag);
}

void CCBubblePopup::giveFreeReward(Sprite& sprite) {
    const char* reward = grantFreeReward();
    auto gift = addPicture(sprite, "popup.png", placeIn(sprite, 0.33f, 0.77f), kRewardBubbleScale, 2);
    if (!gift) {
        return;
    }
    gift->setCascadeOpacityEnabled(true);
    const float textScale = 0.7f * textScale_ / kRewardBubbleScale;
    const char* lines[] = {"Maybe", "this", "will help"};
    for (int line = 0; line < 3; ++line) {
        addText(*gift, lines[line], FONT_SIZE_1,
                placeIn(*gift, 0.5f, 0.8f - 0.14f * static_cast<float>(line)), textScale);
    }
    addPicture(*gift, "token.png", placeIn(*gift, 0.38f, 0.33f), 0.7f / kRewardBubbleScale);
    addText(*gift, "1", FONT_SIZE_1, placeIn(*gift, 0.6f, 0.33f), textScale);
    addText(*gift, reward, FONT_SIZE_1, placeIn(*gift, 0.5f, 0.15f), textScale);
    const Vec2 centre = gift->getPosition();
    const float reach = 0.5f * kRewardBubbleScale * getContentSize().width;
    addSparkle(sprite, centre + Vec2(-0.6f * reach, 0.6f * reach), 1.0f, 7.0f);
    addSparkle(sprite, centre + Vec2(0.7f * reach, 0.2f * reach), 4.0f, 7.0f);
    addSparkle(sprite, centre + Vec2(-0.1f * reach, -0.8f * reach), 7.0f, 7.0f);
}

void CCBubblePopup::addSparkle(Node& parent, Vec2 point, float delay, float pause) {
    auto sparkle = addPicture(parent, "sparkle.png", point, 0.1f, 3);
    if (!sparkle) {
        return;
    }
    sparkle->setOpacity(0);
    auto twinkle = Sequence::create(
        Spawn::create(FadeIn::create(0.25f), ScaleTo::create(0.5f, 0.7f), RotateBy::create(1.5f, 180)),
        Spawn::create(FadeOut::create(0.75f), ScaleTo::create(1.0f, 0.1f), RotateBy::create(1.5f, 180)),
        DelayTime::create(pause));
    sparkle->runAction(
        Sequence::create(DelayTime::create(delay), Repeat::create(twinkle, kPracticallyForever)));
}
