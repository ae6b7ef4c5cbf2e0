#pragma once

#include <string>

/// The host's native dialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// A message with one button.
    virtual void messageBox(const std::string& message, const std::string& title) = 0;
    /// A question with a yes and a no button; true for yes.
    virtual bool askYesNo(const std::string& message, const std::string& title) = 0;
};
