#include "host/BrowserPage.h"

#include <emscripten/emscripten.h>

// The page's own functions, each optional, so the game also runs in a bare test page.
EM_JS(void, pageFirstFrame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
EM_JS(void, pageSaveChanged, (), {
    if (Module.onSaveChanged)
        Module.onSaveChanged();
});
EM_JS(void, pageTextInput, (bool active), {
    if (Module.onTextInput)
        Module.onTextInput(active);
});
EM_JS(void, pageGameStopped, (const char* why), {
    if (Module.onGameStopped)
        Module.onGameStopped(UTF8ToString(why));
});

namespace BrowserPage {

void firstFrameDrawn() {
    pageFirstFrame();
}

void saveChanged() {
    pageSaveChanged();
}

void textInputChanged(bool active) {
    pageTextInput(active);
}

void gameStopped(const char* why) {
    pageGameStopped(why);
}

}  // namespace BrowserPage
