/*
 * Forwards the game's queries to one installed host through an atomic pointer. Each call loads the
 * pointer once into a local, so the null check and the call that follows see the same host even if
 * setHost() runs in between. The host is not owned and must outlive any call still using it.
 */
#include "platform/OSHelper.h"

#include <atomic>

#include "platform/HostActivity.h"
#include "platform/Log.h"

namespace {

std::atomic<const HostActivity*> installedHost{nullptr};

Size loggedSize(int width, int height) {
    Log::print("width...%d", width);
    Log::print("height...%d", height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

void OSHelper::setHost(const HostActivity* host) {
    installedHost = host;
}

// Cuts anything after the last slash: "/data/save" gives "/data/", while "/data/" stays whole.
// Without a host the path is empty and comes back empty.
std::string OSHelper::getDatabasePath() {
    const HostActivity* host = installedHost;
    const std::string path = host ? host->getUserFilesDir() : "";
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

std::string OSHelper::getDeviceId() {
    const HostActivity* host = installedHost;
    return host ? host->getDeviceId() : "";
}

std::string OSHelper::getAppVersion() {
    const HostActivity* host = installedHost;
    return host ? host->getAppVersion() : "";
}

bool OSHelper::openURL(const std::string& url) {
    const HostActivity* host = installedHost;
    if (!host) {
        Log::print("openURL: no host to open %s", url.c_str());
        return false;
    }
    return host->openURL(url);
}

bool OSHelper::copyText(const std::string& text) {
    const HostActivity* host = installedHost;
    return host && host->copyText(text);
}

bool OSHelper::hasWindow() {
    const HostActivity* host = installedHost;
    return host && host->hasWindow();
}

bool OSHelper::isFullscreen() {
    const HostActivity* host = installedHost;
    return host && host->isFullscreen();
}

void OSHelper::toggleFullscreen() {
    if (const HostActivity* host = installedHost) {
        host->toggleFullscreen();
    }
}

// Without a host it still logs both lines, with 0 for each, and returns an empty size.
Size OSHelper::getPortraitSize() {
    const HostActivity* host = installedHost;
    return host ? loggedSize(host->getPortraitWidth(), host->getPortraitHeight()) : loggedSize(0, 0);
}

Size OSHelper::getLandscapeSize() {
    const HostActivity* host = installedHost;
    return host ? loggedSize(host->getLandscapeWidth(), host->getLandscapeHeight()) : loggedSize(0, 0);
}
