/*
 * Records and logs each dialog instead of showing it, so neither call waits for a player.
 */
#include "platform/ScriptedDialogs.h"

#include "platform/Log.h"

void ScriptedDialogs::messageBox(const std::string& message, const std::string& title) {
    shown_.push_back(title + ": " + message);
    Log::print("Dialog '%s': %s", title.c_str(), message.c_str());
}

bool ScriptedDialogs::askYesNo(const std::string& message, const std::string& title) {
    shown_.push_back(title + ": " + message);
    // The emptiness test comes first because front() on an empty deque is undefined; the answer is
    // read before it is popped.
    const bool yes = !answers_.empty() && answers_.front();
    if (!answers_.empty()) {
        answers_.pop_front();
    }
    Log::print("Dialog '%s': %s -> %s", title.c_str(), message.c_str(), yes ? "yes" : "no");
    return yes;
}
