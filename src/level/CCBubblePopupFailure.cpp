// The failure bubble's account of the attempt, its buttons, and the free reward it hands out
// after seven failures in a row.
#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneParts.h"

#include "engine/DelayTime.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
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

constexpr float kRewardBubbleScale = 0.25f;
// The panel's buttons, as on the other popups: parts of the panel's image, side by side.
constexpr float kButtonScaleX = 0.3f;
constexpr float kButtonScaleY = 0.15f;
constexpr float kButtonGap = 0.05f;
constexpr float kCloseScale = 0.15f;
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
// Beside a reward the lines leave it room at the right.
void CCBubblePopup::addFailureAccount(Sprite& sprite) {
    const int left = std::max(0, GameData.tokens - (failureTokenCharged_ ? 0 : 1));
    const bool rewarded = GameData.failedInARow == kFailuresBeforeReward;
    const std::string lines[] = {
        "Score " + groupedNumber(GameData.levelScore),
        "1 token lost",
        string_format(left == 1 ? "%d token left, next in " : "%d tokens left, next in ", left) +
            timeToNextToken(),
    };
    for (int line = 0; line < 3; ++line) {
        addText(sprite, lines[line], FONT_SIZE_1,
                placeIn(sprite, rewarded ? 0.47f : 0.57f, 0.67f - 0.095f * static_cast<float>(line)),
                (line == 0 ? 0.8f : 0.65f) * textScale_);
    }
}

void CCBubblePopup::addFailureButtons() {
    const std::string image = SceneParts::panelButtonImage();
    auto buttons = Menu::create();
    if (auto retry = SceneParts::panelButton(image, "Retry", {255, 190, 0}, {255, 160, 0},
                                             [this](Node* sender) { retryLevel(sender); })) {
        buttons->addChild(retry);
    }
    const bool continueOffered = !GameData.shuffleFailed && GameData.continues > 0;
    if (continueOffered) {
        if (auto offer = SceneParts::panelButton(image, "Use 1 Continue", {0, 225, 0}, {0, 200, 0},
                                                 [this](Node* sender) { continueLevel(sender); })) {
            // The caption moves up for the line of what the continue gives.
            const std::vector<NodePtr>& parts = offer->getChildren();
            if (!parts.empty()) {
                parts.back()->setPositionY(0.62f * offer->getContentSize().height);
                parts.back()->setScale(1.5f, 2.8f);
            }
            auto gives = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_2),
                                                 levelHasTimeLimit() ? "+ 30 seconds" : "5 extra moves");
            if (gives) {
                gives->setPosition(placeIn(*offer, 0.5f, 0.3f));
                gives->setScale(1.35f, 2.3f);
                offer->addChild(gives, 1);
            }
            buttons->addChild(offer);
        }
    }
    for (const NodePtr& button : buttons->getChildren()) {
        button->setScale(kButtonScaleX, kButtonScaleY);
        addSimpleBubbleMotion(*button, kButtonScaleX, kButtonScaleY);
    }
    buttons->alignItemsHorizontallyWithPadding(kButtonGap * getContentSize().width);
    buttons->setPosition(placeIn(*this, 0.5f, 0.2f));
    addChild(buttons, 3, kButtonMenuTag);

    auto closeMenu = Menu::create();
    if (auto close = SceneParts::panelCloseButton([this](Node* sender) { onMapScene(sender); })) {
        close->setScale(kCloseScale);
        addSimpleBubbleMotion(*close, kCloseScale, kCloseScale);
        closeMenu->addChild(close);
    }
    closeMenu->setPosition(placeIn(*this, 0.9f, 0.88f));
    addChild(closeMenu, 3, kCloseMenuTag);
}

void CCBubblePopup::giveFreeReward(Sprite& sprite) {
    const char* reward = grantFreeReward();
    auto gift = addPicture(sprite, "popup.png", placeIn(sprite, 0.84f, 0.56f), kRewardBubbleScale, 2);
    if (!gift) {
        return;
    }
    gift->setCascadeOpacityEnabled(true);
    const float textScale = 0.55f * textScale_ / kRewardBubbleScale;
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
