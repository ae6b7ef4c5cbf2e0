#pragma once

#include <string>

/// What the application around the game supplies: where the player's files live, who the
/// device is, and how big its screen is. The desktop host implements it; tests use fakes.
class HostActivity {
public:
    virtual ~HostActivity() = default;

    /// Directory for the player's files, ending with '/'.
    virtual std::string getUserFilesDir() const = 0;
    virtual std::string getDeviceId() const = 0;
    virtual std::string getAppVersion() const = 0;

    /// Screen size in pixels with the device held upright and on its side.
    virtual int getPortraitWidth() const = 0;
    virtual int getPortraitHeight() const = 0;
    virtual int getLandscapeWidth() const = 0;
    virtual int getLandscapeHeight() const = 0;

    /// Opens a web address in the browser; false when it was refused or could not start.
    virtual bool openURL(const std::string& url) const = 0;
    /// Puts the text on the system's clipboard; false where there is none.
    virtual bool copyText(const std::string&) const { return false; }
    /// Whether the game shows in a window that can fill the screen, whether it does, and the switch.
    virtual bool hasWindow() const { return false; }
    virtual bool isFullscreen() const { return false; }
    virtual void toggleFullscreen() const {}
};
