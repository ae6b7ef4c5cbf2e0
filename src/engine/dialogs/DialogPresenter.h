#pragma once

#include <cstddef>
#include <functional>
#include <string>

/// A message or a question for the player.
struct DialogRequest {
    std::string message;
    std::string title;
    /// Yes and No; otherwise a message with one OK button.
    bool question = false;
    /// Called once with the answer (a message's OK is yes), on the main thread.
    std::function<void(bool yes)> answered;
    /// The buttons' captions; empty for Yes and No (OK for a message).
    /// The message shows a code that signs a device in: the log gets only the title.
    bool secretMessage = false;
    std::string yesCaption = {};
    std::string noCaption = {};
    /// Above zero: the dialog asks for a line of text of at most so many characters, in a text
    /// field under the message that starts with `text` and has the focus. Its answer comes
    /// through answeredText (yes with what was typed) instead of answered.
    size_t textLength = 0;
    std::string text = {};
    std::function<void(bool yes, const std::string& text)> answeredText = {};
};

/// Shows dialogs in the game's own look, over the running scene, while the game goes on.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;

    /// Shows the dialog as soon as it can and answers it when the player does, never from
    /// inside this call. Main thread only.
    virtual void present(DialogRequest request) = 0;
};
