#include "host/BrowserPageInput.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstring>
#include <string>

#include "engine/Director.h"
#include "host/BrowserPage.h"
#include "host/DesktopHost.h"
#include "platform/Log.h"

namespace {

DesktopHost* attachedHost = nullptr;

std::string utf8(unsigned codePoint) {
    std::string text;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return text;
}

bool isCharacter(unsigned codePoint) {
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= 0x20 && codePoint != 0x7F && codePoint <= 0x10FFFF && !surrogate;
}

}  // namespace

// Called by the page, on the browser's main thread between frames. Both go into SDL's queue,
// so the next frame takes them as it takes a desktop keyboard's: through the focused field.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vialoraPageTyped(unsigned codePoint) {
    if (!isCharacter(codePoint)) {
        Log::print("The page typed a character the game does not take (U+%04X): left out", codePoint);
        return;
    }
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    const std::string text = utf8(codePoint);
    std::memcpy(event.text.text, text.data(), text.size());
    SDL_PushEvent(&event);
}

EMSCRIPTEN_KEEPALIVE void vialoraPageKey(int key) {
    if (key != SDLK_RETURN && key != SDLK_BACKSPACE && key != SDLK_ESCAPE) {
        Log::print("The page pressed a key the game does not take from it (%d): left out", key);
        return;
    }
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// A hidden page draws no frames until it is shown again, so the game goes to the background
// at once: the music stops and a level pauses before the player has switched away.
EMSCRIPTEN_KEEPALIVE void vialoraPageVisible(int visible) {
    if (!attachedHost) {
        return;
    }
    visible ? attachedHost->enterForeground() : attachedHost->enterBackground();
}

}  // extern "C"

namespace BrowserPageInput {

void attach(DesktopHost& host) {
    attachedHost = &host;
    Director::instance().getTextInput().setActivation([](bool active) {
        active ? SDL_StartTextInput() : SDL_StopTextInput();
        BrowserPage::textInputChanged(active);
    });
}

}  // namespace BrowserPageInput
