/*
 * Wraps presentDialog for the account flows: fills a DialogRequest with texts and callbacks and
 * returns before the player answers. tell shows a message and continues with a callback; askCode
 * shows a text field and, while the text does not read as a code, goes through tell back to
 * itself. What a flow needs later travels as copies in the lambdas, so no state is kept here
 * between dialogs.
 */
#include "online/AccountDialogs.h"

#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountCodes.h"

namespace AccountDialogs {
namespace {

// Room to type a little past a code, so that a slip is said rather than cut off.
constexpr size_t kCodeRoom = 12;

}  // namespace

void tell(const std::string& title, const std::string& message, std::function<void()> then, bool secret) {
    DialogRequest request;
    request.title = title;
    request.message = message;
    request.secretMessage = secret;
    // Either answer continues the flow. An empty `then` is skipped because calling an empty
    // std::function throws.
    request.answered = [then = std::move(then)](bool) {
        if (then) {
            then();
        }
    };
    presentDialog(std::move(request));
}

void askCode(const CodeQuestion& question, const std::string& typed,
             std::function<void(const std::string& code, const std::string& typed)> entered,
             std::function<void()> cancelled) {
    DialogRequest request;
    request.title = question.title;
    request.message = question.message;
    request.yesCaption = question.yesCaption;
    request.noCaption = "Cancel";
    request.textLength = kCodeRoom;
    request.text = typed;
    request.answeredText = [question, entered, cancelled](bool yes, const std::string& text) {
        if (!yes) {
            cancelled();
            return;
        }
        if (const auto code = readAccountCode(text)) {
            entered(*code, text);
            return;
        }
        // `text` replaces `typed` in the next round, so the field reopens with the latest attempt
        // to correct.
        tell(question.title, "A " + question.codeKind + " has 8 letters and digits, like K7QX-3MNP.",
             [question, text, entered, cancelled] { askCode(question, text, entered, cancelled); });
    };
    presentDialog(std::move(request));
}

}  // namespace AccountDialogs
