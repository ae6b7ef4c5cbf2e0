#pragma once

#include <memory>

#include "engine/Layer.h"
#include "platform/Geometry.h"
#include "screens/SettingsRows.h"

class ControlSlider;
class EventListenerCustom;
class MenuItem;
class Scene;
class SettingsRows;
class TestDeviceGesture;

/// The settings on the popup panel: its title, then groups under small headings on one left edge:
/// Sound (music and sound-effect volumes, 0 to 10, with a mute button each), Window (fullscreen,
/// where there is a window), Account (SettingsAccountRows, and "Sign out" for a signed-in
/// player, asked first for an account) and Continues (the level continues held); the way to the
/// credits and back to the map in the corners. Quick taps on the sound button register the device
/// as a test device.
class SettingsScene : public Layer {
public:
    /// Node tags.
    enum Tag {
        kMainMenu = 1,
        kPanel = 112,
        kMusicCaption = 114,
        kMusicValue = 115,
        kSoundCaption = 116,
        kSoundValue = 117,
        kMusicMuteLabel = 118,
        kSoundMuteLabel = 119,
        kCreditsMenu = 120,
        kMusicSlider = 121,
        kSoundSlider = 122,
        kLogoutMenu = 123,
        kBackdrop = 124,
        kTitle = 129,
        /// The window's fullscreen switch, its group's one row (only where there is a window).
        kFullscreenMenu = 130,
        kFullscreenLabel = 131,
    };

    /// The settings layer with the main-menu and credits buttons.
    static std::shared_ptr<Scene> scene();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(KeyCode key, Event* event) override;

    void addMusicSlider(SettingsRows& rows);
    void addSoundSlider(SettingsRows& rows);
    void OnMusicSliderChanged(ControlSlider& slider);
    void OnSoundSliderChanged(ControlSlider& slider);
    void onMusicMute(Node* sender);
    void onSoundFXMute(Node* sender);
    void onFbLogout(Node* sender);
    void onCredits(Node* sender);
    void onBack(Node* sender);

    /// The gesture's state, shared by every settings screen of the process.
    static TestDeviceGesture& testDeviceGesture();

private:
    struct VolumeRow;

    void addVolumeRow(SettingsRows& rows, const VolumeRow& row);
    /// "Sign out" on the right of the account group's last row, at `y`.
    void addSignOutButton(SettingsRows& rows, float y);
    void addFullscreenRow(SettingsRows& rows);
    void showFullscreen();
    void layOut(Size window);
    Node* panel() const { return getChildByTag(kPanel); }
    void setMuteLabel(int tag, bool on);

    std::shared_ptr<MenuItem> musicMuteItem;
    std::shared_ptr<MenuItem> soundMuteItem;
    std::shared_ptr<MenuItem> fbLogoutItem;
    std::shared_ptr<EventListenerCustom> identityChanged;
    SettingsGroups groups;
    Size lastWinSize;
    float tileScale = 10.0f;
};
