// vialora: opens the player's save, loads the game data and reports the chosen screen profile
// and token state.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "platform/DesktopHostActivity.h"
#include "platform/Log.h"
#include "platform/OSHelper.h"
#include "platform/Settings.h"
#include "state/CGameData.h"

namespace {

void seedRandomSource(const HostOptions& options, const Settings& settings) {
    const std::string setting = settings.get("seed", "");
    std::optional<uint32_t> seed = options.seed ? options.seed : parseSeed(setting);
    if (!seed && !setting.empty()) {
        Log::print("Settings: seed '%s' is not a whole number; boards are random", setting.c_str());
    }
    if (seed) {
        GameData.randomSource.seed(*seed);
    }
}

void printState() {
    std::printf("Vialora %s\n", OSHelper::getAppVersion().c_str());
    std::printf("Save: %spellwick.db\n", OSHelper::getDatabasePath().c_str());
    std::printf("Profile: %s, fonts %d/%d/%d, layout scale %.3f, content scale %.3f\n",
                GameData.resourceDir.c_str(), GameData.fontNumbers[0], GameData.fontNumbers[1],
                GameData.fontNumbers[2], static_cast<double>(GameData.layoutScale),
                static_cast<double>(GameData.contentScaleFactor));
    const std::string countdown = GameData.GetTimeRemainingUntilNextToken();
    std::printf("Tokens: %d%s\n", GameData.tokens,
                countdown.empty() ? " (full)" : (", next in " + countdown).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vialora: %s\n%s", parsed.error.c_str(), commandLineUsage().c_str());
        return 2;
    }
    const HostOptions& options = parsed.options;
    if (options.showHelp) {
        std::printf("%s", commandLineUsage().c_str());
        return 0;
    }

    DesktopHostActivity host(options.dataDir.empty() ? DesktopHostActivity::defaultUserFilesDir()
                                                     : options.dataDir);
    if (options.showVersion) {
        std::printf("vialora %s\n", host.getAppVersion().c_str());
        return 0;
    }
    host.setScreenSize(options.windowWidth, options.windowHeight);
    OSHelper::setHost(&host);

    Settings settings;
    settings.loadFile(host.getUserFilesDir() + "vialora.conf");
    settings.loadEnvironment({"server_url", "request_key", "social_page_url", "seed"});
    GameData.applySettings(settings);
    seedRandomSource(options, settings);

    GameData.setDeviceSize(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
    printState();
    OSHelper::setHost(nullptr);
    return 0;
}
