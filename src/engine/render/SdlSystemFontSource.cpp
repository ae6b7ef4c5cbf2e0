/*
 * Turns a label's text into a texture in two steps, rasterising at the font size rounded to whole
 * pixels and then uploading; null when either step fails.
 */
#include "engine/render/SdlSystemFontSource.h"

#include <cmath>

#include "engine/render/SdlTexture.h"
#include "engine/text/SystemFont.h"

std::shared_ptr<Texture> SdlSystemFontSource::renderText(const std::string& text, const std::string& fontName,
                                                         float fontSize) {
    const auto image = SystemFont::render(text, fontName, static_cast<int>(std::lround(fontSize)));
    if (!image) {
        return nullptr;
    }
    return SdlTexture::fromImage(renderer_, *image);
}
