#pragma once

#include <vector>

#include "engine/Rect.h"
#include "platform/Geometry.h"

/// Where each glyph of a text goes: rectangles in the text's own space (y up, origin at the lower
/// left of the text block) and the part of a font page each one shows.
struct GlyphLayout {
    struct Glyph {
        int page = 0;
        /// In page pixels, from the page's top-left corner.
        Rect pageRect;
        Rect quad;
    };

    std::vector<Glyph> glyphs;
    Size size;
};
