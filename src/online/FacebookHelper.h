#pragma once

#include <memory>

class SocialAgent;

/// The game's bridge to the social network, through the host's agent: sign-in, sign-out and the
/// request for tokens from friends. Its one instance is the global FbHelper; every call is made
/// on the main thread, and every answer of the agent comes back there.
///
///     FbHelper.setAgent(std::move(agent));  // at launch, by the host
///     FbHelper.Login();                     // later: "FbStateChanged" when the identity is known
class FacebookHelper {
public:
    /// The permissions every sign-in asks for.
    static constexpr const char* kPermissions = "public_profile,email,user_friends";
    /// The custom event posted when the identity may have changed.
    static constexpr const char* kStateChangedEvent = "FbStateChanged";

    virtual ~FacebookHelper();

    /// Called once at launch; there is nothing to prepare.
    static void Init() {}

    /// Installs the host's agent (owned); nullptr removes it, and then nobody is signed in.
    void setAgent(std::unique_ptr<SocialAgent> agent);

    bool IsLoggedIn() const;
    /// Signs out and forgets the identity and the friends' messages.
    void Logout();
    /// Signs in again, then reads "/me": with both names the identity is stored; "FbStateChanged"
    /// follows whenever "/me" was readable.
    void Login();
    /// Asks friends for tokens: through the request dialog at once when signed in, otherwise
    /// after a sign-in whose "/me" gave an id and both names.
    void SendRequestForTokens();
    void _sendTokenRequest();

private:
    std::unique_ptr<SocialAgent> agent_;
};

/// The game's bridge, for the life of the process.
extern FacebookHelper FbHelper;
