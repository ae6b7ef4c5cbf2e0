#pragma once

#include <memory>

#include "platform/SocialAgent.h"

/// The social agent of a player with an account on the game server: signing in makes or links
/// the account (AccountSignIn) unless this device has one, "/me" is the account's player id and
/// display name, and the request dialog is the friend picker over the friends the server lists.
///
///     FbHelper.setAgent(std::make_unique<AccountSocialAgent>());
class AccountSocialAgent : public SocialAgent {
public:
    AccountSocialAgent();
    ~AccountSocialAgent() override;

    bool isLoggedIn() const override;
    std::string userId() const override;
    void login(const std::string& permissions, Answer answer) override;
    void logout() override {}
    void graphRequest(const std::string& path, Answer answer) override;
    void requestDialog(const std::map<std::string, std::string>& parameters, Answer answer) override;

private:
    // Answers reach nothing once the agent is gone.
    std::shared_ptr<bool> alive_;
    // The request dialog's answers are numbered, as the network's are.
    std::shared_ptr<int> requests_ = std::make_shared<int>(0);
};
