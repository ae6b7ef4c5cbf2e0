/*
 * Stands in for the device: identity strings are fixed, screen sizes come from fields that
 * setSizes() replaces, and addresses to open are recorded and not opened. Code that reaches the
 * host through OSHelper has to run while the object exists.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/HostActivity.h"
#include "platform/OSHelper.h"

/// A host activity with sizes and a user directory set by the test; installed in OSHelper
/// while it lives.
class FakeHostActivity : public HostActivity {
public:
    explicit FakeHostActivity(std::string userFilesDir) : userFilesDir_(std::move(userFilesDir)) {
        OSHelper::setHost(this);
    }
    // Clears the host and does not bring back an earlier one, so two of these objects should not
    // overlap.
    ~FakeHostActivity() override { OSHelper::setHost(nullptr); }

    // A copy would clear the shared host when it went, while the original was still in use.
    FakeHostActivity(const FakeHostActivity&) = delete;
    FakeHostActivity& operator=(const FakeHostActivity&) = delete;

    void setSizes(int portraitWidth, int portraitHeight, int landscapeWidth, int landscapeHeight) {
        portraitWidth_ = portraitWidth;
        portraitHeight_ = portraitHeight;
        landscapeWidth_ = landscapeWidth;
        landscapeHeight_ = landscapeHeight;
    }

    std::string getUserFilesDir() const override { return userFilesDir_; }
    std::string getDeviceId() const override { return "test-device"; }
    std::string getAppVersion() const override { return "0.0-test"; }
    int getPortraitWidth() const override { return portraitWidth_; }
    int getPortraitHeight() const override { return portraitHeight_; }
    int getLandscapeWidth() const override { return landscapeWidth_; }
    int getLandscapeHeight() const override { return landscapeHeight_; }
    // Reports success each time, so callers follow their normal path. The list is mutable because
    // the interface makes this method const.
    bool openURL(const std::string& url) const override {
        openedUrls.push_back(url);
        return true;
    }

    /// Every address the game asked to open.
    mutable std::vector<std::string> openedUrls;

private:
    std::string userFilesDir_;
    int portraitWidth_ = 720;
    int portraitHeight_ = 1280;
    int landscapeWidth_ = 1280;
    int landscapeHeight_ = 720;
};
