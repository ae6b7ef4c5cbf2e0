/*
 * Photographs two overlays and two full screens with invented data, in an upright and a turned
 * window. Each table entry pairs a file name with a factory that fills in the global game data it
 * needs and returns the scene. The overlays are opened by a callback on a plain coloured layer,
 * while the settings and credits scenes are used directly. Four entries in two sizes give eight
 * host runs, whose statuses are OR-ed together.
 */
#include "SocialShots.h"

#include <functional>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "host/DesktopHost.h"
#include "online/FriendPickerLayer.h"
#include "online/MessageListLayer.h"
#include "online/Notifications.h"
#include "screens/CreditsScene.h"
#include "screens/SettingsScene.h"
#include "state/CGameData.h"

namespace {

// Long enough for the bubbles to settle into their idle motion.
constexpr int kFrames = 40;

// The adjacent literals join into one JSON text with two token requests and two sent tokens. The
// third sender has an empty first name, so the list is also drawn for that case.
const char* const kMessages =
    R"({"error":0,"notifications":{"001":{"from_id":4,"login":"b2","type":"tokenRequest","first_name":"Bob"},)"
    R"("002":{"from_id":7,"login":"c3","type":"tokenSent","first_name":"Cyrielle"},)"
    R"("003":{"from_id":8,"login":"d4","type":"tokenSent","first_name":""},)"
    R"("004":{"from_id":9,"login":"e5","type":"tokenRequest","first_name":"Dee"}}})";

// A blue stand-in for the map with an overlay opened over it once the scene runs.
std::shared_ptr<Scene> overMap(std::function<void()> openOverlay) {
    auto scene = Scene::create();
    auto map = LayerColor::create({0, 100, 180, 255});
    scene->addChild(map);
    // The callback keeps its own copy of openOverlay, since the parameter is gone by the time the
    // callback runs.
    map->scheduleOnce([openOverlay](float) { openOverlay(); }, 0, "open overlay");
    return scene;
}

// Holds a factory instead of a finished scene, so building the table neither creates scenes nor
// touches GameData.
struct SocialShot {
    const char* name;
    std::function<std::shared_ptr<Scene>()> scene;
};

}  // namespace

int runSocialShots(HostOptions options, const std::string& out) {
    const SocialShot shots[] = {
        {"messages",
         [] {
             // The result is dereferenced directly, so kMessages must stay a text that
             // readNotificationList accepts.
             GameData.notifications = *readNotificationList(kMessages);
             return overMap([] { MessageListLayer::open(nullptr, nullptr); });
         }},
        {"friends",
         [] {
             return overMap([] {
                 FriendPickerLayer::open({{"b2", "Bob", "Jones"},
                                          {"c3", "Cyrielle", "Dumas-Vandenberghe de la Tour"},
                                          {"d4", "Dee", ""}},
                                         "Ask for Tokens", nullptr);
             });
         }},
        {"settings",
         [] {
             // Filled in before the scene is created, so the settings screen is built with an
             // account present.
             GameData.SetFacebookInfo("a1", "Ann", "Smith");
             return SettingsScene::scene();
         }},
        {"credits", [] { return CreditsScene::scene(); }},
    };
    int status = 0;
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
        options.windowWidth = width;
        options.windowHeight = height;
        options.windowSizeGiven = true;
        options.frames = kFrames;
        for (const SocialShot& shot : shots) {
            options.screenshot =
                out + shot.name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
            status |= DesktopHost(options, shot.scene).run();
        }
    }
    return status;
}
