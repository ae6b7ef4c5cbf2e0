#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

/// Dialogs answered at once, for tests of the screens: questions take the queued answers, in
/// order, and "no" when none is queued; every dialog shown is remembered and logged.
class ScriptedDialogs : public Dialogs {
public:
    void queueAnswer(bool yes) { answers_.push_back(yes); }

    void messageBox(const std::string& message, const std::string& title) override;
    bool askYesNo(const std::string& message, const std::string& title) override;

    /// "title: message" of every dialog shown, oldest first.
    const std::vector<std::string>& shown() const { return shown_; }

private:
    std::deque<bool> answers_;
    std::vector<std::string> shown_;
};
