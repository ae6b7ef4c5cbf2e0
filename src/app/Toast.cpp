/*
 * Shows a short note over the running scene and lets it remove itself. The pill and its words are
 * measured in window pixels and divided by the scene's scale, a toast still standing is removed by
 * its tag, and a sequence on the new pill then handles its whole life.
 */
#include "app/Toast.h"

#include <algorithm>

#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/Label.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace {

// Above every popup and list, below the dialogs.
constexpr int kToastZ = 20000;
// Of the window's shorter side.
constexpr float kHeightShare = 0.075f;
// Of the window's height, from the bottom.
constexpr float kPlace = 0.22f;
// Also a share of the window's height: how far the pill climbs while it fades in.
constexpr float kRise = 0.02f;

}  // namespace

namespace Toast {

void show(const std::string& text) {
    Log::print("Toast: %s", text.c_str());
    Scene* scene = Director::instance().getRunningScene();
    auto pill = Sprite::create(GameData.getResourcePath("Social/toast.png"));
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text, TextHAlignment::Center);
    if (!scene || !pill || !label) {
        return;
    }
    scene->removeChildByTag(kTag);
    // Sized in window pixels, whatever scale the scene is drawn at.
    const Size window = Director::instance().getWinSize();
    const float sceneScale = scene->getScaleY() > 0 ? scene->getScaleY() : 1.0f;
    const Size image = pill->getContentSize();
    const Size words = label->getContentSize();
    // In an 800 by 600 window with the scene at 0.5 this is 90 units, drawn as 45 pixels.
    const float height = kHeightShare * std::min(window.width, window.height) / sceneScale;
    const float textScale = 0.5f * height / words.height;
    // Leaves half a height free at each end of the words and at least twice the height in all, so
    // a very short text still gets a long pill.
    const float width = std::max(words.width * textScale + height, 2 * height);
    pill->setScale(width / image.width, height / image.height);
    // Cancels the pill's unequal stretch, so the letters are drawn at textScale both ways.
    label->setScale(textScale / pill->getScaleX(), textScale / pill->getScaleY());
    label->setPosition(image.width / 2, image.height * 0.55f);
    pill->addChild(label, 1);
    pill->setCascadeOpacityEnabled(true);
    pill->setPosition(scene->convertToNodeSpace({window.width / 2, window.height * kPlace}));
    pill->setOpacity(0);
    const Vec2 rise{0, kRise * window.height / sceneScale};
    // Lasts 2.4 s in all; removal comes last, so the fade out is seen to its end.
    pill->runAction(Sequence::create(Spawn::create(FadeIn::create(0.2f), MoveBy::create(0.2f, rise)),
                                     DelayTime::create(1.8f), FadeOut::create(0.4f), RemoveSelf::create()));
    scene->addChild(pill, kToastZ, kTag);
}

}  // namespace Toast
