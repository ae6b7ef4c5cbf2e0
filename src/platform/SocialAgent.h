#pragma once

#include <functional>
#include <map>
#include <string>

/// The host's agent of the social network: signed-in state, sign-in with permissions, sign-out,
/// graph requests and the friends' request dialog. Every answer arrives on the main thread, on a
/// later frame than the call that asked for it, never inside that call.
///
///     agent.login("public_profile,email,user_friends", [](const std::string& message) { ... });
class SocialAgent {
public:
    /// The text of an answer: a sign-in's message, a graph answer or the dialog's result (JSON).
    using Answer = std::function<void(const std::string& text)>;

    virtual ~SocialAgent() = default;

    virtual bool isLoggedIn() const = 0;
    /// The signed-in player's id on the social network; empty while signed out.
    virtual std::string userId() const = 0;
    /// Signs in; the answer is the sign-in's message, whatever its outcome.
    virtual void login(const std::string& permissions, Answer answer) = 0;
    virtual void logout() = 0;
    /// A GET of a graph path ("/me"); the answer is its JSON text.
    virtual void graphRequest(const std::string& path, Answer answer) = 0;
    /// The request dialog with its parameters ("message", "title"). The answer is JSON: the
    /// chosen friends as {"request": id, "to": [ids]}, or {"error_message": text} when the player
    /// cancelled or the dialog failed.
    virtual void requestDialog(const std::map<std::string, std::string>& parameters, Answer answer) = 0;
};
