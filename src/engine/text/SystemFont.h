#pragma once

#include <optional>
#include <string>

#include "engine/image/Image.h"

/// Text in a font installed on the system, rasterised into an image: white glyphs whose alpha
/// carries the shapes, so a label tints it with its colour when drawn. Main thread only.
///
///     auto image = SystemFont::render("Credits", "Arial", 24);
class SystemFont {
public:
    enum class Align { Left, Center, Right };

    /// The font file that serves a family name ("Arial" is served by Liberation Sans, which has
    /// the same metrics); empty when no suitable font is installed.
    static std::string fileFor(const std::string& family);

    /// Renders text, breaking lines at '\n' and, when wrapWidth > 0, wherever a line would be
    /// wider than wrapWidth pixels. Nothing (with a log line) when no font can be opened;
    /// an empty text gives a 1 × lineHeight transparent image.
    static std::optional<Image> render(const std::string& text, const std::string& family, int pixelSize,
                                       Align align = Align::Left, int wrapWidth = 0);
};
