// The message list and the friend picker over a screen: rows, ticks, scrolling, Send and close,
// with the game server played by the test.
#include "online/MessageListLayer.h"

#include <gtest/gtest.h>

#include <mutex>

#include "LocalHttpServer.h"
#include "SceneFixture.h"
#include "app/Toast.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventMouse.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/FriendPickerLayer.h"
#include "online/Notifications.h"
#include "platform/BackgroundTasks.h"
#include "platform/ScriptedDialogs.h"
#include "state/CGameData.h"

namespace {

// Entry 001 asks for a token and becomes row 1; entry 002 is a gift and becomes row 2. The gift's
// empty first name makes its row speak of "A friend".
const char* const kTwoEntries =
    R"({"error":0,"notifications":{"001":{"from_id":4,"login":"c3","type":"tokenRequest","first_name":"Cy"},)"
    R"("002":{"from_id":7,"login":"b2","type":"tokenSent","first_name":""}}})";

// Opens lists over a plain owner layer in a running scene. Taps go in through the driver, requests
// end at the local server, and the outcome is read back from GameData, the scripted dialogs and
// the recorded requests. GameData outlives each test, so the constructor sets what the tests rely
// on and the destructor clears the player and the messages.
class TickLists : public SceneFixture {
protected:
    TickLists() {
        MessageBoxes::install(&dialogs);
        GameData.serverUrl = server.url("/");
        GameData.SetFacebookInfo("a1", "Ann", "Smith");
        GameData.notifications = *readNotificationList(kTwoEntries);
        // The starting count behind the later checks: one accepted gift makes it 3, a refused send
        // leaves it at 2.
        GameData.tokens = 2;
        auto scene = Scene::create();
        owner = Layer::create();
        scene->addChild(owner);
        driver().runScene(scene);
        driver().stepFrames(1);
    }
    ~TickLists() override {
        // Background work has to end first, since it may still use the server and the GameData
        // values that are reset below.
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(20));
        // The dialogs object is a member and dies with the fixture, so it must not stay installed.
        MessageBoxes::install(nullptr);
        GameData.SetFacebookInfo("", "", "");
        GameData.notifications = Json::Value(Json::objectValue);
    }

    // The returned pointer keeps the list alive after it leaves the scene, so a test can still ask
    // for its parent. Closing is counted through the callback.
    std::shared_ptr<MessageListLayer> openList() {
        auto list = MessageListLayer::open(owner.get(), [this] { ++closedCount; });
        driver().stepFrames(1);
        return list;
    }

    /// The window point at the middle of a node.
    static Vec2 middleOf(const Node& node) {
        const Size size = node.getContentSize();
        // Converting through the node's parents takes scrolling and scaling into account, so a tap
        // lands where the node shows now.
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Rows are tagged from 1 and sit in menus inside the scrolled container, so each menu is
    // searched. A missing row throws and fails the test instead of giving a null to dereference.
    static Node& row(TickListLayer& list, int number) {
        for (const auto& menu : list.getContainer()->getChildren()) {
            if (Node* item = menu->getChildByTag(number)) {
                return *item;
            }
        }
        throw std::runtime_error("no such row");
    }
    void tapRow(TickListLayer& list, int number) { driver().tap(middleOf(row(list, number))); }
    void tapButton(TickListLayer& list, int menuTag, int buttonTag) {
        driver().tap(middleOf(*list.getChildByTag(menuTag)->getChildByTag(buttonTag)));
    }
    /// Lets the request finish and its answer reach the main thread.
    void settle() {
        // A failed ASSERT leaves settle alone; the calling test carries on with its own checks.
        // The frames come after the wait because the answer is handled on the main thread.
        ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(20)));
        driver().stepFrames(2);
    }
    // Returns a copy made under the lock, as the server's handler appends to the same vector.
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    // This and the three fields after it are declared before the server. Members are destroyed in
    // reverse order, so the server goes first and its handler never meets a destroyed mutex or
    // string.
    std::mutex mutex;
    std::vector<std::string> received;
    // Sent with status 200 every time, so a test plays a refusal by changing this body and a slow
    // server by changing the delay.
    std::string reply = R"({"error":0})";
    int delayMs = 0;
    LocalHttpServer server{[this](const LocalHttpServer::Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        // Stored as target, space, body, which lets one string comparison check both the address
        // and the start of the form data.
        received.push_back(request.target + " " + request.body);
        return LocalHttpServer::Reply{200, reply, delayMs};
    }};
    ScriptedDialogs dialogs;
    std::shared_ptr<Layer> owner;
    int closedCount = 0;
};

// Looks at direct children only and picks labels by z order: 2 for the texts of a row, 1 for the
// line of a toast.
std::vector<std::string> labelsOf(const Node& node, int z = 2) {
    std::vector<std::string> texts;
    for (const auto& child : node.getChildren()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get());
            label && label->getLocalZOrder() == z) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

TEST_F(TickLists, RowsShowEachEntryInListOrder) {
    auto list = openList();
    EXPECT_EQ(labelsOf(row(*list, 1)),
              (std::vector<std::string>{"Send a token!", "Help out Cy by sending a token"}));
    EXPECT_EQ(labelsOf(row(*list, 2)),
              (std::vector<std::string>{"You got a token!", "A friend sent you a token"}));
    EXPECT_FALSE(row(*list, 1).getChildByTag(TickListLayer::kTick)->isVisible());
}

TEST_F(TickLists, ATapTicksARowAndASecondUnticksIt) {
    auto list = openList();
    tapRow(*list, 1);
    EXPECT_TRUE(list->isTicked(1));
    EXPECT_TRUE(row(*list, 1).getChildByTag(TickListLayer::kTick)->isVisible());
    tapRow(*list, 1);
    EXPECT_FALSE(list->isTicked(1));
    EXPECT_FALSE(row(*list, 1).getChildByTag(TickListLayer::kTick)->isVisible());
}

TEST_F(TickLists, ADragScrollsInsteadOfTicking) {
    auto list = openList();
    const Vec2 start = middleOf(row(*list, 1));
    const float u = GameData.layoutScale;
    driver().touchDown(start);
    // One pixel beyond four layout units counts as a drag. At a scale of 2 that is 9 pixels, while
    // the shaky tap below moves 6.
    driver().touchMove(start + Vec2(0, 4 * u + 1));
    driver().touchUp(start + Vec2(0, 4 * u + 1));
    EXPECT_FALSE(list->isTicked(1));
    // Small steps are a shaky tap, not a drag.
    driver().touchDown(start);
    driver().touchMove(start + Vec2(0, 3 * u));
    driver().touchUp(start + Vec2(0, 3 * u));
    EXPECT_TRUE(list->isTicked(1));
}

// The wheel over a list longer than its panel scrolls it, an eighth of the view a step; beside the
// panel it leaves the list alone.
TEST_F(TickLists, TheWheelOverTheListScrollsIt) {
    std::string entries;
    for (int i = 1; i <= 12; ++i) {
        // Ids run from "011" to "022", all of one width, so their order as text is also their
        // order as numbers.
        entries += std::string(i > 1 ? "," : "") + "\"0" + std::to_string(10 + i) +
                   "\":{\"from_id\":4,\"login\":\"c3\",\"type\":\"tokenRequest\",\"first_name\":\"Cy\"}";
    }
    GameData.notifications = *readNotificationList("{\"error\":0,\"notifications\":{" + entries + "}}");
    auto list = openList();
    const auto* view = dynamic_cast<ScrollView*>(list->getChildByTag(TickListLayer::kScrollView));
    ASSERT_TRUE(view);
    // The starting height is kept because the checks below are relative to it.
    const float top = list->getContainer()->getPositionY();
    const float step = view->getViewSize().height * ScrollView::kWheelStepShare;
    const Vec2 over = middleOf(*view);
    const auto turn = [](Vec2 point, float steps) {
        EventMouse event = EventMouse::scrolled(point, steps);
        Director::instance().getEventDispatcher().dispatchEvent(event);
    };
    // A turn of -1 raises the container by one step, which brings later rows into view; +1 takes
    // it back.
    turn(over, -1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionY(), top + step);
    turn({2, 2}, -1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionY(), top + step);
    turn(over, 1);
    EXPECT_FLOAT_EQ(list->getContainer()->getPositionY(), top);
}

TEST_F(TickLists, SendWithNothingTickedSaysSoAndSendsNothing) {
    auto list = openList();
    tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    // Waiting before the checks gives a wrongly sent request time to arrive and be recorded.
    settle();
    EXPECT_EQ(dialogs.shown(), std::vector<std::string>{"Vialora: Nothing is selected"});
    EXPECT_TRUE(requests().empty());
}

TEST_F(TickLists, AGiftAndARequestAcceptedGiveOneTokenAndCloseTheList) {
    auto list = openList();
    tapRow(*list, 1);
    tapRow(*list, 2);
    tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    settle();
    ASSERT_EQ(requests().size(), 1u);
    // rfind with position 0 tests for a prefix, leaving the encoded ids after "data=" open.
    EXPECT_EQ(requests()[0].rfind("/notification-accept.php to=a1&data=", 0), 0u);
    // From 2 to 3: the gift adds one, and sending a token to Cy takes none away.
    EXPECT_EQ(GameData.tokens, 3);
    EXPECT_EQ(GameData.notifications.size(), 0u);
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(list->getParent(), nullptr);
    // The toast hangs on the running scene, so it is still there after the list has gone.
    const Node* toast = Director::instance().getRunningScene()->getChildByTag(Toast::kTag);
    ASSERT_TRUE(toast);
    EXPECT_EQ(labelsOf(*toast, 1), std::vector<std::string>{"Token sent to Cy, 1 token received"});
}

TEST_F(TickLists, ASecondSendWhileTheFirstIsAnsweredIsIgnored) {
    // The delay keeps the first request unanswered while the second tap lands.
    delayMs = 300;
    auto list = openList();
    tapRow(*list, 2);
    tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    EXPECT_TRUE(list->isRequestInFlight());
    tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    settle();
    EXPECT_EQ(requests().size(), 1u);
    // A second credit for the same gift would show as 4.
    EXPECT_EQ(GameData.tokens, 3);
}

TEST_F(TickLists, AnAnswerAfterTheListClosedStillCreditsTheGift) {
    delayMs = 300;
    {
        // The inner block ends the test's own hold on the list, so the answer arrives when the
        // test no longer keeps it alive.
        auto list = openList();
        tapRow(*list, 2);
        tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
        tapButton(*list, TickListLayer::kCloseMenu, TickListLayer::kCloseButton);
        EXPECT_EQ(closedCount, 1);
    }
    settle();
    EXPECT_EQ(GameData.tokens, 3);
    // Only the accepted entry 002 leaves the messages; the unticked request 001 stays.
    EXPECT_EQ(GameData.notifications.getMemberNames(), std::vector<std::string>{"001"});
}

TEST_F(TickLists, ARefusalOrGarbageIsSaidAndTheListStaysOpen) {
    // One answer is valid JSON with an error code, the other isn't JSON at all. Both must lead to
    // the same dialog.
    for (const char* answer : {R"({"error":2})", "<html>busy</html>"}) {
        reply = answer;
        auto list = openList();
        tapRow(*list, 2);
        tapButton(*list, TickListLayer::kActionMenu, TickListLayer::kActionButton);
        settle();
        // The dialogs object serves both rounds, so the newest entry is the one to check.
        EXPECT_EQ(dialogs.shown().back(), "Error: Error sending request.") << answer;
        EXPECT_NE(list->getParent(), nullptr);
        EXPECT_EQ(GameData.tokens, 2);
        // Closed by hand, since a refused send leaves it open and the next round opens another
        // over the same owner.
        list->close();
    }
}

TEST_F(TickLists, TheOwnersTouchesArePausedWhileTheListIsOpen) {
    bool ownerTouched = false;
    owner->setTouchMode(Layer::TouchMode::OneByOne);
    auto listener = EventListenerTouchOneByOne::create();
    // The assignment yields true, so the listener both notes the touch and claims it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ownerTouched = true; };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, owner.get());
    auto list = openList();
    driver().tap({5, 5});
    EXPECT_FALSE(ownerTouched);
    list->close();
    // A frame passes between closing and the next tap, after which the owner must receive touches
    // again.
    driver().stepFrames(1);
    driver().tap({5, 5});
    EXPECT_TRUE(ownerTouched);
}

TEST_F(TickLists, TheListKeepsCentredWhenTheWindowTurns) {
    auto list = openList();
    rotate();
    driver().stepFrames(1);
    const Size window = Director::instance().getWinSize();
    const Vec2 centre = middleOf(*list);
    EXPECT_FLOAT_EQ(centre.x, window.width / 2);
    EXPECT_FLOAT_EQ(centre.y, window.height / 2);
}

// The list fills the window's shorter side at any size, stays in the middle, and its rows take
// taps where they now show.
TEST_F(TickLists, TheListFitsEveryWindowSizeAndItsRowsTakeTapsThere) {
    auto list = openList();
    // Portrait, landscape and portrait again, with one list kept open throughout, so each size is
    // reached by a change and not by a fresh layout.
    for (const Size window : {Size{400, 600}, Size{1920, 1080}, Size{540, 960}}) {
        Director::instance().setWinSize(window);
        driver().stepFrames(1);
        const Vec2 lowerLeft = list->convertToWorldSpace({0, 0});
        const Vec2 upperRight =
            list->convertToWorldSpace({list->getContentSize().width, list->getContentSize().height});
        EXPECT_NEAR(middleOf(*list).x, window.width / 2, 0.5f);
        EXPECT_NEAR(middleOf(*list).y, window.height / 2, 0.5f);
        EXPECT_GE(lowerLeft.x, 0);
        EXPECT_GE(lowerLeft.y, 0);
        EXPECT_LE(upperRight.x, window.width);
        EXPECT_LE(upperRight.y, window.height);
        // For 400 x 600 the list must be at least 340 wide, for 1920 x 1080 at least 918.
        EXPECT_GE(upperRight.x - lowerLeft.x, 0.85f * std::min(window.width, window.height));
        // The tick carries over from one size to the next, so the check is that the tap flips it,
        // not that it ends up on.
        const bool ticked = list->isTicked(1);
        tapRow(*list, 1);
        EXPECT_NE(list->isTicked(1), ticked) << window.width << " x " << window.height;
    }
}

TEST_F(TickLists, TheFriendPickerAnswersTheTickedIdsOrACancelOnce) {
    // Each callback adds one element, and an empty optional stands for a cancel, so both the
    // number of answers and their kind can be checked.
    std::vector<std::optional<std::vector<std::string>>> answers;
    const std::vector<SocialFriend> friends = {{"b2", "Bob", "Jones"}, {"c3", "Cy", ""}};
    auto picker =
        FriendPickerLayer::open(friends, "Ask for Tokens", [&](auto ids) { answers.push_back(ids); });
    driver().stepFrames(1);
    EXPECT_EQ(labelsOf(row(*picker, 1)), (std::vector<std::string>{"Bob Jones", "Ask Bob for a token"}));
    // Sending with nothing ticked must not call back; the count of 1 after the next Send shows it
    // didn't.
    tapButton(*picker, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    EXPECT_EQ(dialogs.shown(), std::vector<std::string>{"Vialora: Nothing is selected"});
    tapRow(*picker, 2);
    tapButton(*picker, TickListLayer::kActionMenu, TickListLayer::kActionButton);
    ASSERT_EQ(answers.size(), 1u);
    // Row 2 is the second friend, so the answer holds his id and not his name or row number.
    EXPECT_EQ(answers[0], std::vector<std::string>{"c3"});
    // Letting go of a picker that has already answered must not add a cancel.
    picker.reset();
    driver().stepFrames(1);
    EXPECT_EQ(answers.size(), 1u);

    auto cancelled =
        FriendPickerLayer::open(friends, "Ask for Tokens", [&](auto ids) { answers.push_back(ids); });
    driver().stepFrames(1);
    tapButton(*cancelled, TickListLayer::kCloseMenu, TickListLayer::kCloseButton);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
}

}  // namespace
