#pragma once

#include <memory>
#include <string>

#include "engine/Texture.h"

/// Turns text in an installed font ("Arial" at a size) into a texture; the host backs it with a
/// font rasteriser, tests with a fake whose texture size stands for the measured text.
class SystemFontSource {
public:
    virtual ~SystemFontSource() = default;

    /// A texture holding the text on one line per '\n', or null when the font is not available.
    virtual std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontName,
                                                float fontSize) = 0;
};
