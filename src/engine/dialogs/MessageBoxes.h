#pragma once

#include <string>

class Dialogs;

/// The engine's message boxes over the host's native dialogs.
///
///     MessageBoxEx("Like us?", "Vialora", "event_message_like_yes", "event_message_like_no");
///     // later, on the main thread: the custom event "event_message_like_yes" or "..._no"
namespace MessageBoxes {

/// Installs the host's dialogs (not owned); without any, dialogs are logged and answered no.
void install(Dialogs* dialogs);

}  // namespace MessageBoxes

/// A message with one button.
void MessageBox(const std::string& message, const std::string& title);

/// A yes/no question whose answer comes back as the custom event named yesEvent or noEvent,
/// dispatched on the main thread at the start of the next frame.
void MessageBoxEx(const std::string& message, const std::string& title, const std::string& yesEvent,
                  const std::string& noEvent);
