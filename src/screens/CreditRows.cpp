#include "screens/CreditRows.h"

namespace {

// Where the game's own rows send a reader who has no site to open: the file shipped with the game.
constexpr const char* kCreditsFile = "More in CREDITS.md, shipped with the game";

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

// A row of the game's own making: it leads to the game's site when there is one.
CreditRow ours(const std::string& title, const std::string& second, const std::string& siteUrl) {
    return {title, second, siteUrl.empty() ? kCreditsFile : shown(siteUrl), siteUrl};
}

CreditRow library(const std::string& title, const std::string& licence, const std::string& url) {
    return {title, licence, shown(url), url};
}

}  // namespace

std::vector<CreditRow> creditRows(const std::string& siteUrl) {
    const std::string track = "Made for the game and shared on the game's terms";
    return {
        ours("Vialora", "Art, sound and music made for the game by its developers", siteUrl),
        library("Drawn with SDL 2", "Simple DirectMedia Layer, zlib licence", "https://www.libsdl.org/"),
        ours("Sound effects from the game's own synthesiser", "Made with the game's tools", siteUrl),
        ours("\"Hidden Agenda\" by the Vialora developers", track, siteUrl),
        ours("\"One Sly Move\" by the Vialora developers", track, siteUrl),
        ours("\"Sneaky Adventure\" by the Vialora developers", track, siteUrl),
        ours("\"Ruz Ezivizo\" by the Vialora developers", track, siteUrl),
        {"Font: Comfortaa by Johan Aakerlund", "SIL Open Font License 1.1, its text in fonts/OFL.txt",
         "openfontlicense.org", "https://openfontlicense.org/"},
        library("Levels and the map read with TinyXML-2", "zlib licence",
                "https://github.com/leethomason/tinyxml2"),
        library("The save kept with SQLite", "Public domain", "https://sqlite.org/"),
        library("The game server reached with libcurl", "curl licence", "https://curl.se/"),
        library("Its answers read with JsonCpp", "MIT licence",
                "https://github.com/open-source-parsers/jsoncpp"),
        library("Requests signed with OpenSSL", "Apache License 2.0", "https://www.openssl.org/"),
    };
}
