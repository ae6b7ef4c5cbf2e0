#include "screens/CreditRows.h"

namespace {

// The address as a reader would type it: without its scheme or a trailing slash.
std::string shown(std::string url) {
    for (const char* scheme : {"https://", "http://"}) {
        if (url.rfind(scheme, 0) == 0) {
            url.erase(0, std::string(scheme).size());
        }
    }
    if (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

CreditRow track(const std::string& title, const std::string& siteUrl) {
    return {"\"" + title + "\" by the Vialora developers", "Made for the game and shared on the game's terms",
            shown(siteUrl), siteUrl};
}

}  // namespace

std::vector<CreditRow> creditRows(const std::string& siteUrl) {
    return {
        {"Vialora", "Art, sound and music made for the game by its developers", shown(siteUrl), siteUrl},
        {"Our own 2D engine layer, drawn with SDL 2", "www.libsdl.org", "", "https://www.libsdl.org/"},
        {"Sound effects from the game's own synthesiser", shown(siteUrl), "", siteUrl},
        track("Hidden Agenda", siteUrl),
        track("One Sly Move", siteUrl),
        track("Sneaky Adventure", siteUrl),
        track("Ruz Ezivizo", siteUrl),
        {"Font: Comfortaa by Johan Aakerlund", "SIL Open Font License 1.1", "openfontlicense.org",
         "https://openfontlicense.org/"},
    };
}
