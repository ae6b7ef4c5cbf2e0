#pragma once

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
};

/// Shows dialogs in the game's own look, over the running scene, while the game goes on.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;

    /// Shows the dialog as soon as it can and answers it when the player does, never from
    /// inside this call. Main thread only.
    virtual void present(DialogRequest request) = 0;
};
