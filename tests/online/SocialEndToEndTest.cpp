// Two players who are each other's friends, each on a device of his own, and one player on two
// devices, against a real game server: token requests and gifts between friends, and results
// that follow a player to his second device. Each device is a data folder of its own; the
// test drives the layers and threads the map opens.
#include <gtest/gtest.h>

#include "DeviceGameStart.h"
#include "FakeHostActivity.h"
#include "GameServerProcess.h"
#include "SceneFixture.h"
#include "TickListTaps.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/DesktopSocialSetup.h"
#include "online/FacebookHelper.h"
#include "online/FriendPickerLayer.h"
#include "online/MessageListLayer.h"
#include "online/Notifications.h"
#include "online/UserDataSync.h"
#include "platform/BackgroundTasks.h"
#include "platform/ScriptedDialogs.h"
#include "state/CGameData.h"

namespace {

struct FriendDevice {
    explicit FriendDevice(SocialProfile account) : profile(std::move(account)) {}

    SocialProfile profile;
    TempDir dir;
    FakeHostActivity host{dir.path()};
};

class FriendsOnline : public SceneFixture {
protected:
    FriendsOnline() {
        MessageBoxes::install(&dialogs);
        auto scene = Scene::create();
        map = Layer::create();
        scene->addChild(map);
        driver().runScene(scene);
        driver().stepFrames(1);
    }
    ~FriendsOnline() override {
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(20));
        FbHelper.setAgent(nullptr);
        MessageBoxes::install(nullptr);
        GameData.SetFacebookInfo("", "", "");
        GameData.notifications = Json::Value(Json::objectValue);
        GameData.userDataUpdated = false;
    }

    /// Starts the game on the device: its save, its account, the server.
    void use(FriendDevice& device) {
        startGameOnDevice(device.host, server.url());
        FbHelper.setAgent(makeDesktopSocialAgent(device.profile));
    }

    /// Signs in as the device's player ("Sign in as …?" answered yes) and syncs, as the map does
    /// when the identity arrives.
    void signIn() {
        dialogs.queueAnswer(true);
        FbHelper.Login();
        driver().stepFrames(6);
        ASSERT_TRUE(GameData.HasFacebookInfo());
        ASSERT_TRUE(startUserDataSync());
        settle();
    }

    void settle() {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(20)));
            driver().stepFrames(2);
        }
    }

    void tapFirstRowAndSend(TickListLayer& list) {
        TickListTaps::tapFirstRowAndSend(driver(), list);
        settle();
    }

    std::shared_ptr<TickListLayer> frontList() { return TickListTaps::frontList(driver()); }

    static std::vector<std::string> firstRowTexts(TickListLayer& list) {
        std::vector<std::string> texts;
        for (const auto& child :
             list.getContainer()->getChildren().front()->getChildByTag(1)->getChildren()) {
            if (const auto* label = dynamic_cast<const Label*>(child.get());
                label && label->getLocalZOrder() == 2) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }

    TempDir serverDir;
    GameServerProcess server{{"--db", "sqlite:" + serverDir.path() + "server.db"}};
    ScriptedDialogs dialogs;
    std::shared_ptr<Layer> map;
};

TEST_F(FriendsOnline, AnAskedFriendSendsATokenAndTheAskerAcceptsIt) {
    ASSERT_TRUE(server.ok()) << server.failure();
    FriendDevice ann{SocialProfile{"ann-1", "Ann", "Smith", {{"bob-2", "Bob", "Jones"}}}};
    FriendDevice bob{SocialProfile{"bob-2", "Bob", "Jones", {{"ann-1", "Ann", "Smith"}}}};
    use(bob);
    signIn();

    // Ann asks Bob for a token through the friend picker.
    use(ann);
    signIn();
    FbHelper.SendRequestForTokens();
    driver().stepFrames(3);
    auto picker = frontList();
    ASSERT_TRUE(std::dynamic_pointer_cast<FriendPickerLayer>(picker));
    EXPECT_EQ(firstRowTexts(*picker), (std::vector<std::string>{"Bob Jones", "Ask Bob for a token"}));
    tapFirstRowAndSend(*picker);
    picker.reset();

    // Bob's mail counts one; he sends the token.
    use(bob);
    signIn();
    startNotificationDownload();
    settle();
    EXPECT_TRUE(GameData.notificationsUpdated);
    ASSERT_EQ(GameData.notifications.size(), 1u) << "the mail tab's count";
    const int bobsTokens = GameData.tokens;
    auto bobsList = MessageListLayer::open(map.get(), nullptr);
    EXPECT_EQ(firstRowTexts(*bobsList),
              (std::vector<std::string>{"Send a token!", "Help out Ann by sending a token"}));
    tapFirstRowAndSend(*bobsList);
    EXPECT_EQ(bobsList->getParent(), nullptr) << "closed once the server took it";
    EXPECT_EQ(GameData.tokens, bobsTokens);
    EXPECT_EQ(GameData.notifications.size(), 0u);

    // Ann finds Bob's gift and takes it: one token more.
    use(ann);
    GameData.SetFacebookInfo("ann-1", "Ann", "Smith");
    startNotificationDownload();
    settle();
    ASSERT_EQ(GameData.notifications.size(), 1u);
    const int annsTokens = GameData.tokens;
    auto annsList = MessageListLayer::open(map.get(), nullptr);
    EXPECT_EQ(firstRowTexts(*annsList),
              (std::vector<std::string>{"You got a token!", "Bob sent you a token"}));
    tapFirstRowAndSend(*annsList);
    EXPECT_EQ(GameData.tokens, annsTokens + 1);
    EXPECT_EQ(GameData.database->GetVarAsInt("tokens", 0), annsTokens + 1);
}

TEST_F(FriendsOnline, ResultsFollowThePlayerToHisSecondDevice) {
    ASSERT_TRUE(server.ok()) << server.failure();
    const SocialProfile ann{"ann-1", "Ann", "Smith", {}};
    FriendDevice first{ann};
    FriendDevice second{ann};
    use(first);
    for (int level = 1; level <= 12; ++level) {
        GameData.database->SetLevelData(level, 60 + level, 1 + level % 3, 1000 * level);
    }
    signIn();

    use(second);
    signIn();
    EXPECT_TRUE(GameData.userDataUpdated) << "the map says \"Game Data Updated\"";
    for (int level = 1; level <= 12; ++level) {
        const CLevelData record = GameData.GetLevel(level);
        EXPECT_EQ(record.stars, 1 + level % 3) << level;
        EXPECT_EQ(record.score, 1000 * level) << level;
        EXPECT_FALSE(record.locked) << level;
    }
    EXPECT_FALSE(GameData.GetLevel(13).locked);
    EXPECT_FALSE(GameData.GetLevel(1000).locked);
    EXPECT_TRUE(GameData.GetLevel(1001).locked);
    EXPECT_EQ(GameData.highestUnlockedLevel, 13);
    EXPECT_TRUE(GameData.shuffleUnlocked);

    // The second device's save keeps them over a restart, and a later sync finds nothing new.
    use(second);
    EXPECT_EQ(GameData.GetLevel(12).stars, 1);
    signIn();
    EXPECT_FALSE(GameData.userDataUpdated);
}

}  // namespace
