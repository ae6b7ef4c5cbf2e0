/*
 * Rasterises text through SDL_ttf: a family name is mapped to an installed file, the file is
 * opened at the wanted size or taken from the cache, and the rendered surface is converted to an
 * image. Each failure is logged and gives no image.
 */
#include "engine/text/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "engine/image/SurfaceImage.h"
#include "platform/Log.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

using Font = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

// Opened fonts by file and size, kept until the process ends; the game asks for a few sizes
// of one family.
TTF_Font* openFont(const std::string& file, int pixelSize) {
    // The map owns the fonts and callers get plain pointers, which they must not close.
    static std::map<std::pair<std::string, int>, Font> fonts;
    const auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second.get();
    }
    // SDL_ttf is started by the first font asked for. Neither a failed start nor a failed open is
    // cached, so the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::print("System fonts unavailable: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        Log::print("Unable to open font %s: %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts.emplace(key, Font(font, TTF_CloseFont));
    return font;
}

int wrappedAlign(SystemFont::Align align) {
    switch (align) {
        case SystemFont::Align::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case SystemFont::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case SystemFont::Align::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

// A known family tries its own file and then the fallback; an unknown one has only the fallback.
// The disk is checked on every call.
std::string SystemFont::fileFor(const std::string& family) {
    const std::map<std::string, std::string> families{
        {"Arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
        {"Arial Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    };
    const auto found = families.find(family);
    const std::string fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (const std::string& file : {found != families.end() ? found->second : fallback, fallback}) {
        if (std::filesystem::exists(file)) {
            return file;
        }
    }
    return "";
}

std::optional<Image> SystemFont::render(const std::string& text, const std::string& family, int pixelSize,
                                        Align align, int wrapWidth) {
    const std::string file = fileFor(family);
    TTF_Font* font = file.empty() ? nullptr : openFont(file, pixelSize);
    if (!font) {
        Log::print("No font for '%s'; text not drawn", family.c_str());
        return std::nullopt;
    }
    // SDL_ttf reports an error for text of zero width, so empty text is answered here, with the
    // font's line height so that it still takes up a line.
    if (text.empty()) {
        return Image(1, TTF_FontLineSkip(font));
    }
    // The alignment is stored in the cached font, which other calls share, so it has to be set
    // before every rendering.
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    Surface rendered(
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth)),
        SDL_FreeSurface);
    if (!rendered) {
        Log::print("Unable to render text in %s: %s", family.c_str(), TTF_GetError());
        return std::nullopt;
    }
    std::string error;
    std::optional<Image> image = imageFromSurface(rendered.get(), &error);
    if (!image) {
        Log::print("Unable to convert text in %s: %s", family.c_str(), error.c_str());
    }
    return image;
}
