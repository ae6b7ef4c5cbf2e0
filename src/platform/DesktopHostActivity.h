#pragma once

#include <functional>
#include <string>

#include "platform/DesktopBrowser.h"
#include "platform/HostActivity.h"

/// The desktop stand-in for the host activity: the player's files live in an XDG data
/// directory, the device id is made once and kept there, and the screen is what the host
/// window chooses.
class DesktopHostActivity : public HostActivity {
public:
    /// userFilesDir is created if missing and made absolute; a trailing '/' is added when absent.
    explicit DesktopHostActivity(std::string userFilesDir);

    /// $VIALORA_DATA_DIR, else $XDG_DATA_HOME/vialora/, else ~/.local/share/vialora/.
    static std::string defaultUserFilesDir();

    /// The screen the game is told about; portrait and landscape are the two orientations of it.
    void setScreenSize(int width, int height);

    std::string getUserFilesDir() const override { return userFilesDir_; }
    std::string getDeviceId() const override { return deviceId_; }
    std::string getAppVersion() const override;

    int getPortraitWidth() const override { return shortSide_; }
    int getPortraitHeight() const override { return longSide_; }
    int getLandscapeWidth() const override { return longSide_; }
    int getLandscapeHeight() const override { return shortSide_; }

    bool openURL(const std::string& url) const override { return browser_.openURL(url); }
    bool copyText(const std::string& text) const override { return clipboard_ && clipboard_(text); }
    /// The window's clipboard, set by the host once it has one.
    void setClipboard(std::function<bool(const std::string&)> clipboard) {
        clipboard_ = std::move(clipboard);
    }

    bool hasWindow() const override { return static_cast<bool>(toggleFullscreen_); }
    bool isFullscreen() const override { return isFullscreen_ && isFullscreen_(); }
    void toggleFullscreen() const override {
        if (toggleFullscreen_) {
            toggleFullscreen_();
        }
    }
    /// The window's fullscreen state and switch, set by the host once it has a window.
    void setFullscreenControl(std::function<bool()> isFullscreen, std::function<void()> toggle) {
        isFullscreen_ = std::move(isFullscreen);
        toggleFullscreen_ = std::move(toggle);
    }

private:
    std::string loadOrCreateDeviceId() const;

    std::string userFilesDir_;
    std::string deviceId_;
    int shortSide_ = 0;
    int longSide_ = 0;
    DesktopBrowser browser_;
    std::function<bool(const std::string&)> clipboard_;
    std::function<bool()> isFullscreen_;
    std::function<void()> toggleFullscreen_;
};
