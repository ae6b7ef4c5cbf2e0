// New players with accounts against a real game server, each device a data folder of its own,
// driven through the game's own dialogs: names typed in the text field, friends added by code
// and accepted, a token asked through the picker and sent, a second device linked by code that
// gets the first device's results, and the codes that do not work said in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "DeviceGameStart.h"
#include "FakeHostActivity.h"
#include "GameServerProcess.h"
#include "SceneFixture.h"
#include "TickListTaps.h"
#include "app/DialogLayer.h"
#include "app/GameDialogs.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextField.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountFriends.h"
#include "online/DesktopSocialSetup.h"
#include "online/FacebookHelper.h"
#include "online/FriendPickerLayer.h"
#include "online/MessageListLayer.h"
#include "online/Notifications.h"
#include "online/UserDataSync.h"
#include "platform/BackgroundTasks.h"
#include "state/CGameData.h"

namespace {

struct Device {
    explicit Device(char digit) : id(32, digit) {}

    std::string id;  ///< The device id the server knows it by: 32 hex digits.
    TempDir dir;
    FakeHostActivity host{dir.path()};
};

class AccountsOnline : public SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    AccountsOnline() {
        MessageBoxes::installPresenter(&dialogs);
        auto scene = Scene::create();
        map = Layer::create();
        scene->addChild(map);
        driver().runScene(scene);
        frames(1);
    }
    ~AccountsOnline() override {
        BackgroundTasks::waitUntilIdle(std::chrono::seconds(20));
        FbHelper.setAgent(nullptr);
        MessageBoxes::installPresenter(nullptr);
        GameData.SetFacebookInfo("", "", "");
        GameData.account = PlayerAccount();
        GameData.notifications = Json::Value(Json::objectValue);
        GameData.userDataUpdated = false;
    }

    void SetUp() override {
        if (GetParam() == "postgresql") {
            postgres.emplace();
            if (!postgres->available()) {
                GTEST_SKIP() << TestPostgresDatabase::kSkipReason;
            }
        }
        const std::string database =
            postgres ? postgres->address() : "sqlite:" + serverDir.path() + "server.db";
        server.emplace(std::vector<std::string>{"--db", database, "--accounts-only"});
        ASSERT_TRUE(server->ok()) << server->failure();
    }

    /// Starts the game on the device: its save and the server; nobody in the settings' social_*.
    void use(Device& device) {
        startGameOnDevice(device.host, server->url());
        GameData.deviceId = device.id;
        FbHelper.setAgent(makeDesktopSocialAgent(SocialProfile{}));
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            dialogs.update();
            driver().stepFrames(1);
        }
    }

    void settle() {
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(BackgroundTasks::waitUntilIdle(std::chrono::seconds(20)));
            frames(2);
        }
    }

    void answer(bool yes) {
        dialogs.queueAnswer(yes);
        frames(2);
    }

    /// Types into the dialog's text field as the keyboard would, then Enter.
    void typeAndEnter(const std::string& text) {
        frames(2);
        ASSERT_TRUE(Director::instance().getTextInput().type(text)) << "a text field has the focus";
        driver().pressKey(KeyCode::Enter);
        driver().releaseKey(KeyCode::Enter);
        settle();
    }

    /// Erases what the asked-again dialog kept, then types.
    void retypeAndEnter(const std::string& text) {
        frames(2);
        TextInput& input = Director::instance().getTextInput();
        ASSERT_TRUE(input.isActive());
        while (!input.focused()->getText().empty()) {
            input.erase();
        }
        typeAndEnter(text);
    }

    std::string shownMessage() {
        const auto* label = dynamic_cast<const Label*>(
            driver().findByTags({DialogTag::kLayer, DialogTag::kPanel, DialogTag::kMessage}));
        // As written, not as wrapped to the panel.
        std::string text = label ? label->getString() : "";
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    /// "Sign in", "Play with friends", the name typed.
    void signUp(const std::string& name) {
        FbHelper.Login();
        frames(2);
        answer(true);
        typeAndEnter(name);
        ASSERT_TRUE(GameData.account.exists());
        EXPECT_EQ(GameData.GetFacebookId(), GameData.account.playerId);
        EXPECT_EQ(GameData.fbFirstName, name);
        EXPECT_EQ(GameData.account.playerId.size(), 15u);
        EXPECT_TRUE(std::regex_match(GameData.account.friendCode,
                                     std::regex("[2-9A-HJKMNP-Z]{4}-[2-9A-HJKMNP-Z]{4}")));
    }

    /// The device's account, signed in again as at a later launch.
    void signInAgain() {
        FbHelper.Login();
        settle();
        ASSERT_TRUE(GameData.HasFacebookInfo());
    }

    std::optional<std::string> linkCodeShown() {
        AccountFriends::showLinkCode([] {});
        settle();
        std::smatch found;
        const std::string message = shownMessage();
        if (!std::regex_search(message, found, std::regex("Your link code: ([A-Z0-9]{4}-[A-Z0-9]{4})"))) {
            return std::nullopt;
        }
        answer(true);
        return found[1].str();
    }

    void tapFirstRowAndSend(TickListLayer& list) {
        TickListTaps::tapFirstRowAndSend(driver(), list);
        settle();
    }

    std::shared_ptr<TickListLayer> frontList() { return TickListTaps::frontList(driver()); }

    GameDialogs dialogs;
    std::shared_ptr<Layer> map;
    TempDir serverDir;
    std::optional<TestPostgresDatabase> postgres;
    std::optional<GameServerProcess> server;
};

TEST_P(AccountsOnline, NewPlayersBecomeFriendsByCodeAndATokenGoesFromOneToTheOther) {
    Device ann{'a'};
    Device bob{'b'};
    use(ann);
    signUp("Ann");
    const std::string annsCode = GameData.account.friendCode;
    EXPECT_FALSE(log().containsPrefix("Save var account_secret =")) << "the secret is never logged";

    // Bob adds Ann by her code, typed in small letters and without the dash.
    use(bob);
    signUp("Bob");
    AccountFriends::askFriendCode([] {});
    std::string typed = annsCode;
    typed.erase(4, 1);
    for (char& c : typed) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    typeAndEnter(typed);
    EXPECT_EQ(shownMessage().rfind("Request sent to Ann.", 0), 0u) << shownMessage();
    answer(true);

    // Ann accepts; then she asks Bob for a token through the picker, which lists him.
    use(ann);
    signInAgain();
    AccountFriends::reviewFriends([] {});
    settle();
    EXPECT_EQ(shownMessage(), "Bob asks to be your friend.");
    answer(true);
    settle();
    EXPECT_EQ(shownMessage(), "Your friends: Bob.");
    answer(true);
    FbHelper.SendRequestForTokens();
    settle();
    auto picker = frontList();
    ASSERT_TRUE(std::dynamic_pointer_cast<FriendPickerLayer>(picker));
    tapFirstRowAndSend(*picker);
    picker.reset();

    // Bob sends the token from his mail.
    use(bob);
    signInAgain();
    startNotificationDownload();
    settle();
    ASSERT_EQ(GameData.notifications.size(), 1u) << "Ann's request";
    auto bobsList = MessageListLayer::open(map.get(), nullptr);
    tapFirstRowAndSend(*bobsList);
    EXPECT_EQ(GameData.notifications.size(), 0u);

    // Ann takes it: one token more.
    use(ann);
    signInAgain();
    startNotificationDownload();
    settle();
    ASSERT_EQ(GameData.notifications.size(), 1u) << "Bob's token";
    const int annsTokens = GameData.tokens;
    auto annsList = MessageListLayer::open(map.get(), nullptr);
    tapFirstRowAndSend(*annsList);
    EXPECT_EQ(GameData.tokens, annsTokens + 1);
    EXPECT_EQ(GameData.database->GetVarAsInt("tokens", 0), annsTokens + 1);

    // Ann removes Bob: her list is empty again.
    AccountFriends::reviewFriends([] {});
    settle();
    EXPECT_EQ(shownMessage(), "Your friends: Bob.");
    answer(false);  // "Remove a friend"
    EXPECT_EQ(shownMessage(), "Remove Bob from your friends?");
    answer(false);  // "Remove"
    settle();
    AccountFriends::reviewFriends([] {});
    settle();
    EXPECT_EQ(shownMessage().rfind("No friends yet.", 0), 0u) << shownMessage();
    answer(true);
}

TEST_P(AccountsOnline, ASecondDeviceLinkedByCodeGetsTheFirstDevicesResults) {
    Device first{'1'};
    Device second{'2'};
    use(first);
    for (int level = 1; level <= 12; ++level) {
        GameData.database->SetLevelData(level, 60 + level, 1 + level % 3, 1000 * level);
    }
    signUp("Ann");
    ASSERT_TRUE(startUserDataSync());
    settle();
    const PlayerAccount firstAccount = GameData.account;
    const auto code = linkCodeShown();
    ASSERT_TRUE(code);
    EXPECT_FALSE(log().contains("Dialog 'Link another device': " + *code)) << "a shown code is not logged";

    use(second);
    FbHelper.Login();
    frames(2);
    answer(false);  // "I have a link code"
    typeAndEnter(*code);
    ASSERT_TRUE(GameData.account.exists());
    EXPECT_EQ(GameData.account.playerId, firstAccount.playerId);
    EXPECT_NE(GameData.account.secret, firstAccount.secret) << "each device has its own secret";
    EXPECT_EQ(GameData.fbFirstName, "Ann");
    ASSERT_TRUE(startUserDataSync());
    settle();
    EXPECT_TRUE(GameData.userDataUpdated);
    for (int level = 1; level <= 12; ++level) {
        EXPECT_EQ(GameData.GetLevel(level).stars, 1 + level % 3) << level;
        EXPECT_EQ(GameData.GetLevel(level).score, 1000 * level) << level;
    }
    EXPECT_FALSE(GameData.GetLevel(13).locked);
}

TEST_P(AccountsOnline, CodesThatDoNotWorkAreSaidInTheGame) {
    Device ann{'a'};
    Device other{'0'};
    use(ann);
    signUp("Ann");
    const auto code = linkCodeShown();
    ASSERT_TRUE(code);
    AccountFriends::askFriendCode([] {});
    typeAndEnter("ZZZZ-2222");
    EXPECT_EQ(shownMessage(), "No player has that friend code. Please check it.");
    answer(true);
    answer(false);  // the code asked again, cancelled

    use(other);
    FbHelper.Login();
    frames(2);
    answer(false);
    typeAndEnter("hello");
    EXPECT_EQ(shownMessage(), "A link code has 8 letters and digits, like K7QX-3MNP.");
    answer(true);
    // Asked again with what was typed; a wrong code, then the right one.
    retypeAndEnter("ZZZZ-2222");
    EXPECT_EQ(shownMessage().rfind("That link code is wrong, has expired or was used already.", 0), 0u)
        << shownMessage();
    answer(true);
    retypeAndEnter(*code);
    ASSERT_TRUE(GameData.account.exists());

    Device third{'3'};
    use(third);
    FbHelper.Login();
    frames(2);
    answer(false);
    typeAndEnter(*code);
    EXPECT_EQ(shownMessage().rfind("That link code is wrong, has expired or was used already.", 0), 0u)
        << "used already: " << shownMessage();
    EXPECT_FALSE(GameData.account.exists());
}

std::string backendName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Storage, AccountsOnline, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
