#pragma once

class DesktopHost;

/// What the page around the game (index.html) hands the game between frames: text typed into
/// its hidden text box (a phone's browser shows its on-screen keyboard only for a page's own
/// text box, never for the canvas), the keys that answer or leave a text field, and the page
/// going out of sight or coming back.
namespace BrowserPageInput {

/// From now on the page's calls reach this host, and a focused text field asks the page for
/// its text box.
void attach(DesktopHost& host);

}  // namespace BrowserPageInput
