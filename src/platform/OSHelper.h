#pragma once

#include <string>

#include "platform/Geometry.h"

class HostActivity;

/// The game's bridge to the host activity. Until a host is installed every query answers as
/// a missing host method would: an empty string or 0.
class OSHelper {
public:
    /// Installs the host the bridge talks to (not owned; nullptr removes it).
    static void setHost(const HostActivity* host);

    /// The platform code of this build (2, as the game's Android build reports).
    static int getOS() { return 2; }

    /// The user-files path up to and including its last '/' (the whole path if it has none).
    static std::string getDatabasePath();
    static std::string getDeviceId();
    static std::string getAppVersion();

    /// Opens a web address in the host's browser (only http and https addresses open).
    static bool openURL(const std::string& url);
    /// Puts the text on the host's clipboard; false where there is none.
    static bool copyText(const std::string& text);
    /// The host's window: whether there is one that can fill the screen, whether it does, the switch.
    static bool hasWindow();
    static bool isFullscreen();
    static void toggleFullscreen();

    /// Logs "width...%d" and "height...%d" for each size it reads.
    static Size getPortraitSize();
    static Size getLandscapeSize();
};
