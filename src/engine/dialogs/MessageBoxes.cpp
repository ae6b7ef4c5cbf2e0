/*
 * Sends each dialog to the first of three places available: the game's presenter, the host's
 * native dialogs, or the log with a default answer. A presenter takes over the whole request, its
 * answer included. On the other two paths the outcome is known at once, so an answer is posted to
 * the main-thread queue and the caller's handler does not run inside the call. Both installed
 * pointers are shared by the whole process and looked up for each dialog.
 */
#include "engine/dialogs/MessageBoxes.h"

#include "engine/Director.h"
#include "engine/dialogs/DialogPresenter.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

namespace {

// Returned by reference, so the same function serves to read the pointer and to replace it.
Dialogs*& installedDialogs() {
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

DialogPresenter*& installedPresenter() {
    static DialogPresenter* presenter = nullptr;
    return presenter;
}

}  // namespace

void MessageBoxes::installPresenter(DialogPresenter* presenter) {
    installedPresenter() = presenter;
}

void MessageBoxes::install(Dialogs* dialogs) {
    installedDialogs() = dialogs;
}

void presentDialog(DialogRequest request) {
    if (DialogPresenter* presenter = installedPresenter()) {
        presenter->present(std::move(request));
        return;
    }
    // A plain message counts as yes; a question stays no unless askYesNo() says otherwise.
    bool yes = !request.question;
    // Tested before the native dialogs because they take no text, so even with them installed the
    // answer is no.
    if (request.textLength > 0) {
        Log::print("Dialog '%s': %s -> no (no text can be typed here)", request.title.c_str(),
                   request.message.c_str());
        yes = false;
    } else if (Dialogs* dialogs = installedDialogs(); dialogs && request.question) {
        yes = dialogs->askYesNo(request.message, request.title);
    } else if (dialogs) {
        dialogs->messageBox(request.message, request.title);
    } else {
        Log::print("Dialog '%s': %s -> %s", request.title.c_str(), request.message.c_str(),
                   yes ? "OK" : "no");
    }
    // The request moves into the task because it is used after this function has returned. Only
    // one callback runs, and answeredText comes first; it gets the initial text back unchanged.
    Director::instance().getMainThreadQueue().post([request = std::move(request), yes] {
        if (request.answeredText) {
            request.answeredText(yes, request.text);
        } else if (request.answered) {
            request.answered(yes);
        }
    });
}

void MessageBox(const std::string& message, const std::string& title) {
    if (DialogPresenter* presenter = installedPresenter()) {
        // The caller expects no answer, so the presenter gets a callback that does nothing.
        presenter->present({message, title, false, [](bool) {}});
    } else if (Dialogs* dialogs = installedDialogs()) {
        dialogs->messageBox(message, title);
    } else {
        Log::print("Dialog '%s': %s", title.c_str(), message.c_str());
    }
}

void MessageBoxEx(const std::string& message, const std::string& title, const std::string& yesEvent,
                  const std::string& noEvent) {
    // Answers arrive as a native dialog's would: later, on the main thread, as a custom event.
    auto deliver = [yesEvent, noEvent](bool yes) {
        const std::string answer = yes ? yesEvent : noEvent;
        // The task holds its own copy of the event name, since it may run when the caller's
        // strings are gone.
        Director::instance().getMainThreadQueue().post(
            [answer] { Director::instance().getEventDispatcher().dispatchCustomEvent(answer); });
    };
    if (DialogPresenter* presenter = installedPresenter()) {
        presenter->present({message, title, true, deliver});
        return;
    }
    bool yes = false;
    if (Dialogs* dialogs = installedDialogs()) {
        yes = dialogs->askYesNo(message, title);
    } else {
        Log::print("Dialog '%s': %s -> no", title.c_str(), message.c_str());
    }
    // Runs even when the question was only logged, so noEvent is still dispatched.
    deliver(yes);
}
