#include "engine/dialogs/MessageBoxes.h"

#include "engine/Director.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

namespace {

Dialogs*& installed() {
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

void MessageBoxes::install(Dialogs* dialogs) {
    installed() = dialogs;
}

void MessageBox(const std::string& message, const std::string& title) {
    if (!installed()) {
        Log::print("Dialog '%s': %s", title.c_str(), message.c_str());
        return;
    }
    installed()->messageBox(message, title);
}

void MessageBoxEx(const std::string& message, const std::string& title, const std::string& yesEvent,
                  const std::string& noEvent) {
    bool yes = false;
    if (installed()) {
        yes = installed()->askYesNo(message, title);
    } else {
        Log::print("Dialog '%s': %s -> no", title.c_str(), message.c_str());
    }
    // Answers arrive as a native dialog's would: later, on the main thread, as a custom event.
    const std::string answer = yes ? yesEvent : noEvent;
    Director::instance().getMainThreadQueue().post(
        [answer] { Director::instance().getEventDispatcher().dispatchCustomEvent(answer); });
}
