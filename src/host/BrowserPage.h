#pragma once

#include <cstdint>

/// What the browser's game tells the page around it (index.html), which keeps the save in the
/// browser's storage, loads the music and writes the console lines the tests read.
namespace BrowserPage {

/// The first frame is drawn: the page logs the time it took and starts loading the music.
void firstFrameDrawn();

/// Something was committed to the save since the last call: the page writes the save back to
/// the browser's storage (a write already under way is followed by one more).
void saveChanged();

/// A text field took the focus (true) or none has it any more (false): the page focuses its
/// hidden text box, which raises a phone's on-screen keyboard, or lets it go.
void textInputChanged(bool active);

/// The game cannot go on (it did not start, or a script quit): the page says so.
void gameStopped(const char* why);

}  // namespace BrowserPage
