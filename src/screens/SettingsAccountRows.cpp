#include "screens/SettingsAccountRows.h"

#include <algorithm>
#include <vector>

#include "app/SceneParts.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "online/AccountFriends.h"
#include "online/AccountSignIn.h"
#include "online/FacebookHelper.h"
#include "state/CGameData.h"

namespace SettingsAccountRows {
namespace {

constexpr Color3B kButtonColour{59, 89, 152};
constexpr float kLineGap = 20.0f;
constexpr float kButtonGap = (kLastRowBelowTop - kLineGap) / 2;
constexpr float kButtonWidth = 150.0f;

struct Button {
    const char* caption;
    Action action;
    std::function<void()> pressed;
};

std::shared_ptr<MenuItemSprite> makeButton(const Button& button, float width, float u) {
    auto item = MenuItemSprite::create(SceneParts::blankRectangle(width, 26 * u, kButtonColour),
                                       SceneParts::blankRectangle(width, 26 * u, kButtonColour), nullptr,
                                       [pressed = button.pressed](Node*) { pressed(); });
    auto label = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), button.caption);
    const Size size = item->getContentSize();
    label->setScale(std::min(0.75f, 0.9f * size.width / std::max(1.0f, label->getContentSize().width)));
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label, 1);
    item->setTag(button.action);
    return item;
}

void addLine(Node& panel, const std::string& text, float y, int tag) {
    auto line = Label::createWithBMFont(GameData.GetFontPath(FONT_SIZE_1), text);
    line->setScale(0.9f);
    line->setAnchorPoint({0, 0.5f});
    // Lined up with the group's buttons.
    line->setPosition(panel.getContentSize().width / 2 - (kButtonWidth + 3) * GameData.layoutScale, y);
    panel.addChild(line, 1, tag);
}

// The signed-in player's name: the account's, or the tester's from the settings.
std::string signedInLine() {
    if (!GameData.HasFacebookInfo()) {
        return "Not signed in";
    }
    const std::string name =
        GameData.fbLastName.empty() ? GameData.fbFirstName : GameData.fbFirstName + " " + GameData.fbLastName;
    return "Signed in as " + name;
}

}  // namespace

void add(Node& panel, float top, float u, std::function<void()> changed) {
    const float centre = panel.getContentSize().width / 2;
    const bool account = GameData.account.exists() && GameData.fbId == GameData.account.playerId;
    addLine(panel, signedInLine(), centre + top, kSignedInAs);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    panel.addChild(menu, 3, kMenu);
    const auto row = [&](const std::vector<Button>& buttons, float y, float width) {
        const float step = width + 6 * u;
        float x = centre - step * (static_cast<float>(buttons.size()) - 1) / 2;
        for (const Button& button : buttons) {
            auto item = makeButton(button, width, u);
            item->setPosition(x, y);
            menu->addChild(item);
            x += step;
        }
    };
    if (account) {
        addLine(panel, "Friend code: " + GameData.account.friendCode, centre + top - kLineGap * u,
                kFriendCode);
        auto copy = makeButton({"Copy", kCopyCode, [] { AccountFriends::copyFriendCode(); }}, 44 * u, u);
        copy->setPosition(centre + 138 * u, centre + top - kLineGap * u);
        menu->addChild(copy);
        row({{"Add a friend", kAddFriend, [changed] { AccountFriends::askFriendCode(changed); }},
             {"Friends", kFriends, [changed] { AccountFriends::reviewFriends(changed); }}},
            centre + top - (kLineGap + kButtonGap) * u, kButtonWidth * u);
        // Beside the settings' own "Sign out", one row lower.
        auto link = makeButton(
            {"Link another device", kLinkDevice, [changed] { AccountFriends::showLinkCode(changed); }},
            kButtonWidth * u, u);
        link->setPosition(centre - (kButtonWidth + 6) / 2 * u,
                          centre + top - (kLineGap + 2 * kButtonGap) * u);
        menu->addChild(link);
    } else if (!GameData.HasFacebookInfo()) {
        // The identity, and the settings' new look, follow the sign-in's "FbStateChanged".
        row({{"Play with friends", kPlayWithFriends, [] { FbHelper.Login(); }},
             {"I have a link code", kLinkCode,
              [] {
                  AccountSignIn::askLinkCode([](bool signedIn) {
                      if (signedIn) {
                          FbHelper.Login();
                      }
                  });
              }}},
            centre + top - (kLineGap + kButtonGap) * u, kButtonWidth * u);
    }
}

}  // namespace SettingsAccountRows
