#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SocialAgent.h"
#include "platform/SocialProfile.h"

/// The social agent of the desktop, which has no social network: the player and his friends come
/// from the settings (SocialProfile). Signing in asks the player to confirm who he is; the request
/// dialog lets him pick among the configured friends. The host supplies the question, the picker
/// and the way to the main thread; every answer goes through that way, so it arrives on a later
/// frame.
///
///     DesktopSocialAgent agent(profile, {postToMainThread, askYesNo, showFriendPicker});
class DesktopSocialAgent : public SocialAgent {
public:
    using Task = std::function<void()>;
    /// The ids the player picked, or nothing when he cancelled.
    using Picked = std::function<void(std::optional<std::vector<std::string>> ids)>;

    struct Host {
        /// Runs a task on the main thread on a later frame.
        std::function<void(Task)> postToMainThread;
        /// Asks a yes/no question; the answer comes back on the main thread.
        std::function<void(const std::string& question, std::function<void(bool yes)>)> askYesNo;
        /// Shows the friend picker with the dialog's title and message.
        std::function<void(const std::vector<SocialFriend>& friends, const std::string& title,
                           const std::string& message, Picked picked)>
            pickFriends;
    };

    DesktopSocialAgent(SocialProfile profile, Host host);

    bool isLoggedIn() const override { return state_->signedIn; }
    std::string userId() const override { return state_->signedIn ? state_->profile.id : ""; }
    void login(const std::string& permissions, Answer answer) override;
    void logout() override { state_->signedIn = false; }
    void graphRequest(const std::string& path, Answer answer) override;
    void requestDialog(const std::map<std::string, std::string>& parameters, Answer answer) override;

    /// The "/me" record of a player: {"first_name", "id", "last_name"}.
    static std::string meRecord(const SocialProfile& profile);
    /// The dialog's answer for the ids picked, or its cancel.
    static std::string dialogAnswer(const std::optional<std::vector<std::string>>& ids, int requestNumber);

private:
    // What the answers still reach after the agent is gone: nothing (they hold it weakly).
    struct State {
        SocialProfile profile;
        bool signedIn = false;
        int requests = 0;
    };

    void answerLater(Answer answer, std::string text);
    static void postAnswer(const std::function<void(Task)>& post, Answer answer, std::string text);

    std::shared_ptr<State> state_;
    Host host_;
};
