#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/TextHAlignment.h"

class Texture;

/// Text in an installed font ("Arial" at a size), drawn from the texture the system font source
/// renders; its content size is that texture's size in points. Anchor (0.5, 0.5).
class SystemFontLabel : public Node {
public:
    static std::shared_ptr<SystemFontLabel> create(const std::string& text, const std::string& fontName,
                                                   float fontSize,
                                                   TextHAlignment alignment = TextHAlignment::Left);

    SystemFontLabel();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    TextHAlignment getAlignment() const { return alignment_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::shared_ptr<Texture> texture_;
};

using SystemFontLabelPtr = std::shared_ptr<SystemFontLabel>;
