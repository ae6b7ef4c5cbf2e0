// The warnings that the level is running out: "5 moves left" once the moves reach five, "10
// seconds left" once the clock does. A bubble of the display's look grows over the board and
// fades; it takes no touch, so play goes on under it.
#include "app/SceneParts.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/FadeOut.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "level/LevelScene.h"
#include "level/LevelSceneTags.h"
#include "state/CGameData.h"
#include "state/StringFormat.h"

namespace {

constexpr int kWarnedMoves = 5;
constexpr int kWarnedSeconds = 10;
constexpr Color3B kWarningColour{200, 60, 0};

// The warning's text on a flattened bubble of the display's look, so that it reads over the potions.
void showWarning(Scene& scene, const std::string& text, float scale) {
    scene.removeChildByTag(LevelTag::kRunningLowWarning);
    auto bubble = SceneParts::wordBubble(text, kWarningColour, scale);
    if (!bubble) {
        return;
    }
    const float sx = bubble->getScaleX();
    const float sy = bubble->getScaleY();
    const Size view = Director::instance().getViewSize();
    bubble->setPosition(view.width / 2, view.height / 2);
    bubble->setScale(0.5f * sx, 0.5f * sy);
    bubble->runAction(Sequence::create(EaseOut::create(ScaleTo::create(0.25f, sx, sy), 2.0f),
                                       DelayTime::create(0.8f), FadeOut::create(0.4f), RemoveSelf::create()));
    scene.addChild(bubble, LevelZ::kRunningLowWarning, LevelTag::kRunningLowWarning);
}

}  // namespace

void LevelScene::warnWhenRunningLow(Scene& scene) {
    const bool timed = GameData.movesLeft == -1;
    const int left = timed ? GameData.secondsLeft : GameData.movesLeft;
    const int warned = timed ? kWarnedSeconds : kWarnedMoves;
    // Only a count that comes down to the mark while the level is played warns: not a level
    // that starts below it, nor a continue or an undo that takes it back up.
    if (levelRunning && lastLeftCount > warned && left == warned) {
        showWarning(scene,
                    timed ? string_format("%d seconds left", warned) : string_format("%d moves left", warned),
                    tileScale);
    }
    lastLeftCount = left;
}
