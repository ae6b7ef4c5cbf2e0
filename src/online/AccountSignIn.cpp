/*
 * Leads the player through dialogs to an account, by a new name or by a link code, and reports the
 * end through `done`. askName leads to create and askCode to redeem; both send the device id with
 * their script and hand a readable account to keep, which stores it and answers true. A refusal is
 * told and leads back to the question with its field filled in, and Cancel there answers false.
 */
#include "online/AccountSignIn.h"

#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountCalls.h"
#include "online/AccountDialogs.h"
#include "online/DisplayName.h"
#include "platform/Log.h"
#include "state/CGameData.h"

namespace AccountSignIn {
namespace {

constexpr const char* kTitle = "Play with friends";
// Room to type a little past the rule, so the player hears why rather than being cut off.
constexpr size_t kNameRoom = 24;

// Both questions are declared ahead because create and redeem return to them after a refusal.
void askName(const std::string& typed, Done done);
void askCode(const std::string& typed, Done done);

void keep(const PlayerAccount& account, Done done) {
    // The account is in GameData and handed to the database before `done` runs, so the callback
    // can already use it. The log line names the player id and leaves out the secret.
    GameData.account = account;
    GameData.account.store(*GameData.database);
    Log::print("Signed in with the account of player %s", account.playerId.c_str());
    done(true);
}

// A new account has no secret to sign with yet, hence callAccountScript here rather than
// callSignedScript. After a refusal the question reopens with the trimmed name that was sent.
void create(const std::string& name, Done done) {
    callAccountScript("account-create.php", {{"name", name}, {"device_id", GameData.deviceId}},
                      [name, done](const AccountAnswer& answer) {
                          if (const auto account = readAccountAnswer(answer.body)) {
                              keep(*account, done);
                              return;
                          }
                          AccountDialogs::tell(kTitle, accountProblem(answer.error),
                                               [name, done] { askName(name, done); });
                      });
}

void redeem(const std::string& code, const std::string& typed, Done done) {
    callAccountScript("link-code-redeem.php", {{"code", code}, {"device_id", GameData.deviceId}},
                      [typed, done](const AccountAnswer& answer) {
                          if (const auto account = readAccountAnswer(answer.body)) {
                              keep(*account, done);
                              return;
                          }
                          // "link code" picks the wording for an unknown code, and `typed` puts
                          // the player's own text back in the field.
                          AccountDialogs::tell(kTitle, accountProblem(answer.error, "link code"),
                                               [typed, done] { askCode(typed, done); });
                      });
}

void askName(const std::string& typed, Done done) {
    DialogRequest request;
    request.title = kTitle;
    request.message = "Your name, as your friends will see it:";
    request.yesCaption = "OK";
    request.noCaption = "Cancel";
    request.textLength = kNameRoom;
    request.text = typed;
    request.answeredText = [done](bool yes, const std::string& text) {
        if (!yes) {
            done(false);
            return;
        }
        // Trimmed before the check, so the rule is applied to the same string that create sends.
        const std::string name = trimmedDisplayName(text);
        // An empty problem means the name passes. Otherwise the text goes back into the field as
        // typed, untrimmed.
        if (const std::string problem = displayNameProblem(name); !problem.empty()) {
            AccountDialogs::tell(kTitle, problem, [text, done] { askName(text, done); });
            return;
        }
        create(name, done);
    };
    presentDialog(std::move(request));
}

void askCode(const std::string& typed, Done done) {
    // The shared dialog's cancel callback takes no argument, so it is wrapped here to report
    // done(false).
    AccountDialogs::askCode(
        {"Link this device",
         "The link code from \"Link another device\" in the settings of your other device:", "OK",
         "link code"},
        typed, [done](const std::string& code, const std::string& text) { redeem(code, text, done); },
        [done] { done(false); });
}

}  // namespace

void start(Done done) {
    DialogRequest request;
    request.title = kTitle;
    request.message =
        "Pick a name and play with your friends: ask them for tokens and keep your levels on every "
        "device.\nAlready playing on another device? Use its link code.";
    request.question = true;
    request.yesCaption = "Play with friends";
    request.noCaption = "I have a link code";
    // The no button is the second way in, not a refusal, so this dialog does not call `done`
    // itself; the question it opens carries it on.
    request.answered = [done](bool yes) { yes ? askName("", done) : askCode("", done); };
    presentDialog(std::move(request));
}

void askLinkCode(Done done) {
    askCode("", std::move(done));
}

}  // namespace AccountSignIn
