#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GlyphLayout.h"
#include "engine/TextHAlignment.h"

class Texture;

/// A bitmap font in the BMFont text format (".fnt": info, common, page, char and kerning lines)
/// and the layout of text in it. Sizes are in the font's pixels.
///
///     auto font = BitmapFont::parse(fileText);
///     GlyphLayout layout = font->layout("Level 12\nBonus", TextHAlignment::Center);
class BitmapFont {
public:
    struct Glyph {
        /// In page pixels, from the page's top-left corner.
        Rect pageRect;
        float xOffset = 0;
        float yOffset = 0;
        float xAdvance = 0;
        int page = 0;
    };

    /// The font described by a .fnt text, or nothing (logged) when it is not a usable font.
    static std::optional<BitmapFont> parse(const std::string& text);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    /// Page image file names, by page id, as written in the file.
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }
    const Glyph* findGlyph(uint32_t codePoint) const;
    float kerning(uint32_t first, uint32_t second) const;

    /// Lays out UTF-8 text, one line per '\n'; characters the font lacks are left out.
    GlyphLayout layout(const std::string& text, TextHAlignment alignment) const;

    /// The page textures, by page id (set by whoever loads the font; entries may be null).
    void setPageTextures(std::vector<std::shared_ptr<Texture>> textures) {
        pageTextures_ = std::move(textures);
    }
    const Texture* getPageTexture(int page) const;

private:
    float lineHeight_ = 0;
    float base_ = 0;
    std::vector<std::string> pageFiles_;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kernings_;
    std::vector<std::shared_ptr<Texture>> pageTextures_;
};
