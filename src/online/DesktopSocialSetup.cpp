/*
 * Picks one of two social agents by whether the profile has an id, and for the desktop agent fills
 * a host with three callbacks: a task queue, a yes/no question and a friend picker. The question
 * works through two custom events: the dialog is given their names, and whichever arrives is
 * turned into one bool for the caller.
 */
#include "online/DesktopSocialSetup.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/dialogs/MessageBoxes.h"
#include "online/AccountSocialAgent.h"
#include "online/FriendPickerLayer.h"
#include "platform/DesktopSocialAgent.h"

namespace {

constexpr const char* kYesEvent = "event_message_social_sign_in_yes";
constexpr const char* kNoEvent = "event_message_social_sign_in_no";

// Both listeners go with the first answer, so a later question gets only its own.
void askYesNo(const std::string& question, std::function<void(bool)> answered) {
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    // The list is shared because reply has to remove both listeners, yet they are added only after
    // reply exists.
    auto listeners = std::make_shared<std::vector<std::shared_ptr<EventListenerCustom>>>();
    const auto reply = [listeners, answered = std::move(answered)](bool yes) {
        EventDispatcher& events = Director::instance().getEventDispatcher();
        for (const auto& listener : *listeners) {
            events.removeEventListener(listener);
        }
        listeners->clear();
        answered(yes);
    };
    listeners->push_back(
        dispatcher.addCustomEventListener(kYesEvent, [reply](EventCustom*) { reply(true); }));
    listeners->push_back(
        dispatcher.addCustomEventListener(kNoEvent, [reply](EventCustom*) { reply(false); }));
    // Shown last, so that both listeners are in place before any answer can arrive.
    MessageBoxEx(question, "Vialora", kYesEvent, kNoEvent);
}

}  // namespace

std::unique_ptr<SocialAgent> makeDesktopSocialAgent(SocialProfile profile) {
    // An empty id means that no tester is configured, so the host callbacks below are not needed.
    if (profile.id.empty()) {
        return std::make_unique<AccountSocialAgent>();
    }
    DesktopSocialAgent::Host host;
    host.postToMainThread = [](DesktopSocialAgent::Task task) {
        Director::instance().postToMainThread(std::move(task));
    };
    host.askYesNo = askYesNo;
    // The unnamed string argument is not passed on, since the picker takes only a title.
    host.pickFriends = [](const std::vector<SocialFriend>& friends, const std::string& title,
                          const std::string&, DesktopSocialAgent::Picked picked) {
        FriendPickerLayer::open(friends, title, std::move(picked));
    };
    return std::make_unique<DesktopSocialAgent>(std::move(profile), std::move(host));
}
