#pragma once

#include "platform/Dialogs.h"

struct SDL_Window;

/// The desktop's native dialogs, through SDL's message boxes, over the game window.
class SdlDialogs : public Dialogs {
public:
    explicit SdlDialogs(SDL_Window* window) : window_(window) {}

    void messageBox(const std::string& message, const std::string& title) override;
    bool askYesNo(const std::string& message, const std::string& title) override;

private:
    SDL_Window* window_ = nullptr;
};
