#include "platform/DesktopBrowser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/Log.h"

#ifdef __EMSCRIPTEN__
// In the browser the game's page is the browser: an address opens beside it, in a new tab.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
#else
extern char** environ;
#endif

bool DesktopBrowser::isWebAddress(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool webScheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; });
    return webScheme && printable && url.size() > lower.find("//") + 2;
}

bool DesktopBrowser::openURL(const std::string& url) const {
    if (!isWebAddress(url)) {
        Log::print("openURL refused '%s': only http and https addresses are opened", url.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // Only the page's own thread has its window.
    emscripten_sync_run_in_main_runtime_thread(EM_FUNC_SIG_VI, openInNewTab, url.c_str());
    return true;
#else
    std::string program = opener_;
    std::string address = url;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Log::print("openURL: unable to start %s", program.c_str());
        return false;
    }
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
#endif
}
