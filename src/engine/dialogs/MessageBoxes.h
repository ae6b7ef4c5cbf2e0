#pragma once

#include <string>

#include "engine/dialogs/DialogPresenter.h"

class Dialogs;

/// The engine's message boxes, shown by the game's presenter or, without one, by the host's
/// native dialogs.
///
///     MessageBoxEx("Like us?", "Vialora", "event_message_like_yes", "event_message_like_no");
///     // later, on the main thread: the custom event "event_message_like_yes" or "..._no"
namespace MessageBoxes {

/// Installs the game's presenter (not owned), which then shows every dialog.
void installPresenter(DialogPresenter* presenter);
/// Installs the host's native dialogs (not owned), used while no presenter is installed;
/// without either, dialogs are logged and answered no.
void install(Dialogs* dialogs);

}  // namespace MessageBoxes

/// Any dialog: a message, a question with its own captions, or one that asks for text. The
/// answer comes later on the main thread. The host's native dialogs ask no text: without the
/// game's presenter such a dialog is logged and answered no.
void presentDialog(DialogRequest request);

/// A message with one button.
void MessageBox(const std::string& message, const std::string& title);

/// A yes/no question whose answer comes back as the custom event named yesEvent or noEvent,
/// dispatched on the main thread at the start of the frame after the answer.
void MessageBoxEx(const std::string& message, const std::string& title, const std::string& yesEvent,
                  const std::string& noEvent);
