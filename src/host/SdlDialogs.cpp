/*
 * Puts the game's messages and yes-or-no questions into blocking SDL boxes, and falls back to a
 * log line, with no as the answer, when a box cannot be shown.
 */
#include "host/SdlDialogs.h"

#include <SDL.h>

#include "platform/Log.h"

void SdlDialogs::messageBox(const std::string& message, const std::string& title) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) != 0) {
        Log::print("Dialog '%s' not shown (%s): %s", title.c_str(), SDL_GetError(), message.c_str());
    }
}

bool SdlDialogs::askYesNo(const std::string& message, const std::string& title) {
    enum { kNo = 0, kYes = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
    };
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, window_, title.c_str(), message.c_str(), 2, buttons, nullptr};
    // Only the Yes button's id counts as yes, so a box closed without choosing a button reads as
    // no.
    int chosen = kNo;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        Log::print("Dialog '%s' not shown (%s); answered no", title.c_str(), SDL_GetError());
        return false;
    }
    return chosen == kYes;
}
