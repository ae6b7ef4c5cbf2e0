#pragma once

#include <functional>
#include <string>

/// The dialogs the account's flows share. Main thread; every answer comes on a later frame.
namespace AccountDialogs {

/// A message with its OK; `then` (may be empty) runs once it is answered. A secret message
/// (one showing a link code) leaves only its title in the log.
void tell(const std::string& title, const std::string& message, std::function<void()> then,
          bool secret = false);

struct CodeQuestion {
    std::string title;
    std::string message;
    std::string yesCaption;
    std::string codeKind;  ///< "friend code" or "link code", for the message about a malformed one.
};

/// Asks for a code in a text field starting with `typed`: a code as shown ("K7QX-3MNP") goes to
/// `entered` with what was typed; anything else is said and asked again, and Cancel calls
/// `cancelled`.
void askCode(const CodeQuestion& question, const std::string& typed,
             std::function<void(const std::string& code, const std::string& typed)> entered,
             std::function<void()> cancelled);

}  // namespace AccountDialogs
