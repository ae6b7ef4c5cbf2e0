// The game's dialogs over a scene: one at a time, in order, holding every touch and key of the
// scene behind them while the scene's clocks go on.
#include "app/GameDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "app/DialogLayer.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"

namespace {

// Installs a GameDialogs as the presenter and counts what reaches the scene. The counts are kept
// here and not in the scene, so they carry on when showScene() replaces one scene with another.
class GameDialogsTest : public SceneFixture {
protected:
    GameDialogsTest() { MessageBoxes::installPresenter(&dialogs); }
    // The member dialogs is destroyed after this body has run, so the presenter is taken away
    // while the object still exists.
    ~GameDialogsTest() override { MessageBoxes::installPresenter(nullptr); }

    // A scene whose layer counts the touches and keys that reach it and the frames it runs.
    void showScene() {
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        auto touches = EventListenerTouchOneByOne::create();
        // Returning true claims the touch; the count is at least 1 after the increment, so the
        // comparison holds.
        touches->onTouchBegan = [this](Touch*, Event*) { return ++sceneTouches > 0; };
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, Event*) { ++sceneKeys; };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches,
                                                                                         layer.get());
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer.get());
        layer->schedule([this](float) { ++sceneFrames; }, "clock");
        driver().runScene(scene);
        // One frame starts the scene and gives a question that was waiting for a scene its chance
        // to open.
        frame();
    }

    // Asks a yes/no question whose two event names are built from the message, and records the
    // event that comes back: asking "first" can put yes_first or no_first into heard.
    void ask(const std::string& message) {
        MessageBoxEx(message, "Vialora", "yes_" + message, "no_" + message);
        for (const std::string& name : {"yes_" + message, "no_" + message}) {
            // The name is captured by copy, because the strings in the loop's list are gone once
            // the loop ends.
            Director::instance().getEventDispatcher().addCustomEventListener(
                name, [this, name](EventCustom*) { heard.push_back(name); });
        }
    }

    // Updates the dialogs before each engine frame, so a dialog opened by the update is already
    // there when the frame runs.
    void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            dialogs.update();
            driver().stepFrames(1);
        }
    }

    Node* shown(int tag) { return driver().findByTags({DialogTag::kLayer, DialogTag::kPanel, tag}); }
    std::string shownMessage() {
        // Without an open dialog the cast yields null, and the message then reads as empty text.
        const auto* label = dynamic_cast<const Label*>(shown(DialogTag::kMessage));
        return label ? label->getString() : "";
    }
    // A button's centre in window coordinates (y up).
    Vec2 centreOf(int tag) {
        Node* button = shown(tag);
        return button->convertToWorldSpace(
            {button->getContentSize().width / 2, button->getContentSize().height / 2});
    }

    GameDialogs dialogs;
    std::vector<std::string> heard;
    int sceneTouches = 0;
    int sceneKeys = 0;
    int sceneFrames = 0;
};

// An update without a scene must keep the question; the frame inside showScene() then opens it.
TEST_F(GameDialogsTest, AQuestionAskedBeforeAnySceneWaitsForOne) {
    ask("first");
    dialogs.update();
    EXPECT_FALSE(dialogs.isShowing());
    showScene();
    EXPECT_TRUE(dialogs.isShowing());
    EXPECT_EQ(shownMessage(), "first");
}

TEST_F(GameDialogsTest, OneShowsAtATimeInTheOrderAskedAndEachAnswerReachesItsOwnEvent) {
    showScene();
    ask("first");
    ask("second");
    frame();
    EXPECT_EQ(shownMessage(), "first");
    // Enter answers yes here, and Back answers no further down.
    driver().pressKey(KeyCode::Enter);
    driver().releaseKey(KeyCode::Enter);
    // A single frame has to be enough to close the first dialog and open the second.
    frame();
    EXPECT_EQ(shownMessage(), "second");
    driver().pressKey(KeyCode::Back);
    driver().releaseKey(KeyCode::Back);
    frame(2);
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_EQ(heard, (std::vector<std::string>{"yes_first", "no_second"}));
    EXPECT_EQ(sceneKeys, 0) << "the keys were the dialogs'";
    EXPECT_TRUE(log().contains("Dialog 'Vialora': first -> yes"));
    EXPECT_TRUE(log().contains("Dialog 'Vialora': second -> no"));
}

TEST_F(GameDialogsTest, TheSceneGoesOnBehindButHearsNoTouchUntilAButtonAnswers) {
    showScene();
    ask("tokens");
    frame();
    const int framesBefore = sceneFrames;
    driver().tap({5, 5});  // the backdrop
    frame(10);
    EXPECT_TRUE(dialogs.isShowing());
    EXPECT_EQ(sceneTouches, 0);
    // The clock must have ticked in each of the ten frames, since a dialog covers the scene
    // without pausing it.
    EXPECT_GE(sceneFrames, framesBefore + 10);

    driver().tap(centreOf(DialogTag::kNoButton));
    frame();
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_EQ(driver().findByTags({DialogTag::kLayer}), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"no_tokens"}));
    driver().tap({5, 5});
    EXPECT_EQ(sceneTouches, 1) << "the scene has its touches back";
}

TEST_F(GameDialogsTest, AKeyHeldSinceBeforeTheDialogDoesNotAnswerIt) {
    showScene();
    // The press comes before the dialog opens and the release after it. The release must count for
    // neither side: the dialog stays open and the scene's key count stays 0.
    driver().pressKey(KeyCode::Enter);
    ask("held");
    frame();
    driver().releaseKey(KeyCode::Enter);
    frame();
    EXPECT_TRUE(dialogs.isShowing());
    EXPECT_EQ(sceneKeys, 0);
}

TEST_F(GameDialogsTest, QueuedAnswersGoToTheNextDialogsAndAMessageTakesEither) {
    showScene();
    // Answers are used in the order they were queued: yes goes to the message, which has no event
    // to send, and no goes to the question.
    dialogs.queueAnswer(true);
    dialogs.queueAnswer(false);
    MessageBox("Saved.", "Vialora");
    ask("again");
    // The frames leave room for both dialogs to open, take their answer and close in turn.
    frame(3);
    EXPECT_FALSE(dialogs.isShowing());
    EXPECT_EQ(heard, (std::vector<std::string>{"no_again"})) << "the message took the first answer";
}

TEST_F(GameDialogsTest, ADialogFollowsTheSceneThatReplacesItsOwnAndTheWindowsSize) {
    showScene();
    ask("stay");
    frame();
    // This replaces the scene that held the dialog; the question must move to the new one still
    // unanswered.
    showScene();
    frame();
    ASSERT_TRUE(dialogs.isShowing());
    EXPECT_EQ(shownMessage(), "stay");

    // The pointer is read again after the resize, so the dialog has to lay out this same panel
    // anew and not build another in its place.
    const Node* panel = shown(DialogTag::kNoButton)->getParent();
    const float portraitWidth = panel->getBoundingBox().size.width;
    Director::instance().setWinSize({960, 540});
    frame();
    const Node* backdrop = driver().findByTags({DialogTag::kLayer, DialogTag::kBackdrop});
    EXPECT_FLOAT_EQ(backdrop->getContentSize().width, 960);
    // Half of the new width of 960, so the panel is centred again.
    EXPECT_FLOAT_EQ(panel->getPositionX(), 480);
    EXPECT_LT(panel->getBoundingBox().size.height, 540);
    EXPECT_NE(panel->getBoundingBox().size.width, portraitWidth);
}

TEST_F(GameDialogsTest, ADialogThatAsksForTextAnswersWithWhatWasTypedOrACancel) {
    showScene();
    std::vector<std::string> answers;
    // Two equal requests are queued; the first is answered with Enter, the second with the No
    // button.
    for (int i = 0; i < 2; ++i) {
        DialogRequest request;
        request.title = "Play with friends";
        request.message = "Your name:";
        request.yesCaption = "OK";
        request.noCaption = "Cancel";
        request.textLength = 20;
        request.text = "Al";
        request.answeredText = [&answers](bool yes, const std::string& text) {
            answers.push_back((yes ? "yes:" : "no:") + text);
        };
        presentDialog(std::move(request));
    }
    frame();
    TextInput& input = Director::instance().getTextInput();
    ASSERT_TRUE(input.isActive()) << "the field has the focus as the dialog opens";
    // The field starts as "Al"; erasing one letter leaves "A", and the typed text completes "Ada
    // Zoë", whose last letter takes two bytes in UTF-8.
    input.erase();
    input.type("da Zoë");
    driver().pressKey(KeyCode::Enter);
    driver().releaseKey(KeyCode::Enter);
    frame();
    ASSERT_TRUE(input.isActive()) << "the second dialog's field";
    // The second field starts from its own "Al", untouched by the first answer, so this makes
    // "Alx". A cancel still passes the text on.
    input.type("x");
    driver().tap(centreOf(DialogTag::kNoButton));
    frame();
    EXPECT_FALSE(input.isActive());
    EXPECT_EQ(answers, (std::vector<std::string>{"yes:Ada Zoë", "no:Alx"}));
    EXPECT_FALSE(log().contains("Ada")) << "what is typed is not logged";
}

}  // namespace
