/*
 * Fills the account group in one of three forms: an account with its friend code and friend
 * actions, a signed-in identity without such an account, or nobody signed in. Every form takes its
 * rows from the shared row cursor and puts its buttons in one menu at the panel's origin. The y of
 * the last row is returned so that the caller can place its own button there.
 */
#include "screens/SettingsAccountRows.h"

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "online/AccountFriends.h"
#include "online/AccountSignIn.h"
#include "online/FacebookHelper.h"
#include "screens/SettingsRows.h"
#include "state/CGameData.h"

namespace SettingsAccountRows {
namespace {

constexpr float kRowHeight = 32;
constexpr float kCopyWidth = 56;

// The signed-in player's name: the account's, or the tester's from the settings.
std::string signedInLine() {
    if (!GameData.HasFacebookInfo()) {
        return "Not signed in";
    }
    const std::string name =
        GameData.fbLastName.empty() ? GameData.fbFirstName : GameData.fbFirstName + " " + GameData.fbLastName;
    return "Signed in as " + name;
}

struct Button {
    const char* caption;
    Action action;
    std::function<void()> pressed;
};

// A row of buttons side by side from the left edge, `count` of them across the rows' width.
void addRow(SettingsRows& rows, Menu& menu, const std::vector<Button>& buttons, float y, int count) {
    const float width = rows.buttonWidth(count);
    float x = rows.left() + width / 2;
    for (const Button& button : buttons) {
        // The action is copied into the callback because the button list is gone by the time of a
        // press.
        auto item =
            rows.button(button.caption, width, {x, y}, [pressed = button.pressed](Node*) { pressed(); });
        item->setTag(button.action);
        menu.addChild(item);
        x += width + SettingsRows::kButtonGap * rows.u();
    }
}

}  // namespace

float add(SettingsRows& rows, std::function<void()> changed) {
    // An account on the device counts only while it is also the current identity; otherwise its
    // friend code and actions stay hidden.
    const bool account = GameData.account.exists() && GameData.fbId == GameData.account.playerId;
    rows.line(signedInLine(), kSignedInAs);

    auto menu = Menu::create();
    // At the origin the items can use panel coordinates, and closing the rows recognises this
    // position and records each item as a row of its own.
    menu->setPosition(0, 0);
    rows.panel().addChild(menu, 3, kMenu);
    if (account) {
        const float codeY = rows.next(kRowHeight);
        const float copyWidth = kCopyWidth * rows.u();
        // The text stops a gap short of the copy button: rows of 352 leave 290 at a unit of 1.
        rows.lineAt("Friend code: " + GameData.account.friendCode, codeY,
                    rows.right() - rows.left() - copyWidth - SettingsRows::kButtonGap * rows.u(),
                    kFriendCode);
        auto copy = rows.button("Copy", copyWidth, {rows.right() - copyWidth / 2, codeY},
                                [](Node*) { AccountFriends::copyFriendCode(); });
        copy->setTag(kCopyCode);
        menu->addChild(copy);
        addRow(rows, *menu,
               {{"Add a friend", kAddFriend, [changed] { AccountFriends::askFriendCode(changed); }},
                {"Friends", kFriends, [changed] { AccountFriends::reviewFriends(changed); }}},
               rows.next(kRowHeight), 2);
        const float last = rows.next(kRowHeight);
        addRow(rows, *menu,
               {{"Link another device", kLinkDevice, [changed] { AccountFriends::showLinkCode(changed); }}},
               last, 2);
        return last;
    }
    // The row is taken even if it gets no buttons here, since the sign-out button still needs a
    // place.
    const float last = rows.next(kRowHeight);
    if (!GameData.HasFacebookInfo()) {
        // The identity, and the settings' new look, follow the sign-in's "FbStateChanged".
        addRow(rows, *menu,
               {{"Play with friends", kPlayWithFriends, [] { FbHelper.Login(); }},
                {"I have a link code", kLinkCode,
                 [] {
                     AccountSignIn::askLinkCode([](bool signedIn) {
                         if (signedIn) {
                             FbHelper.Login();
                         }
                     });
                 }}},
               last, 2);
    }
    return last;
}

}  // namespace SettingsAccountRows
