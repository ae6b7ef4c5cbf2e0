// The result's count: the level's score counts up, the bonus of the moves (or seconds) left
// joins it and the total counts up to the final score, then this play's stars light one by one,
// each with a little pop. A tap on the popup shows the end at once.
#include "engine/EaseOut.h"
#include "engine/Label.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "map/CCMenuPopup.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr float kScoreLineY = 0.59f;
constexpr float kBonusLineY = 0.5f;
constexpr float kTotalLineY = 0.4f;
constexpr float kStarPopScale = 1.35f;
constexpr float kStarPopSeconds = 0.12f;

std::string bonusLine() {
    const bool timed = GameData.movesLeft == -1;
    const int left = timed ? GameData.secondsLeft : GameData.movesLeft;
    const char* unit = timed ? (left == 1 ? "second" : "seconds") : (left == 1 ? "move" : "moves");
    return string_format("%d %s left \u00d7 1,000", left, unit);
}

void setText(Node& popup, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(popup.getChildByTag(tag))) {
        label->setString(text);
    }
}

}  // namespace

void CCMenuPopup::addTallyLines() {
    tally.emplace(GameData.levelScore, GameData.lastScore, GameData.lastStars);
    const struct {
        int tag;
        int font;
        float y;
    } lines[] = {
        {kScoreLineTag, 1, kScoreLineY}, {kBonusLineTag, 1, kBonusLineY}, {kTotalLineTag, 2, kTotalLineY}};
    for (const auto& line : lines) {
        if (Label* label = addText("", line.font, 0.75f, 0.9f, line.y, 1)) {
            label->setTag(line.tag);
        }
    }
    showTally();
}

void CCMenuPopup::showTally() {
    if (!tally) {
        return;
    }
    setText(*this, kScoreLineTag, "Score  " + groupedNumber(tally->score()));
    setText(*this, kBonusLineTag, tally->isBonusShown() ? bonusLine() : std::string());
    setText(*this, kTotalLineTag, "Total Score: " + groupedNumber(tally->total()));
    int star = 0;
    for (const NodePtr& child : getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child.get());
        if (!sprite || child->getTag() != kStarTag) {
            continue;
        }
        ++star;
        if (star > starsLit && star <= tally->litStars()) {
            setStarLit(*sprite, true);
            const float scale = sprite->getScale();
            sprite->runAction(
                Sequence::create(ScaleTo::create(kStarPopSeconds, kStarPopScale * scale),
                                 EaseOut::create(ScaleTo::create(kStarPopSeconds, scale), 2.0f)));
        }
    }
    starsLit = tally->litStars();
}
