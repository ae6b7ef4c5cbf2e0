#pragma once

#include "engine/SystemFontSource.h"

struct SDL_Renderer;

/// System-font labels' textures: text rasterised with SDL_ttf, uploaded to the renderer.
class SdlSystemFontSource : public SystemFontSource {
public:
    explicit SdlSystemFontSource(SDL_Renderer* renderer) : renderer_(renderer) {}

    std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontName,
                                        float fontSize) override;

private:
    SDL_Renderer* renderer_ = nullptr;
};
