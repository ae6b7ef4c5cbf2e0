#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/Renderer.h"
#include "engine/render/SdlGeometryBatch.h"
#include "engine/render/SdlLayerPictures.h"

class SdlRenderTarget;

/// Draws the engine's quads on an SDL render target: engine points (y up, from the lower left)
/// become target pixels (y down), one pixel per point (windows are made without high density).
///
///     renderer.beginFrame();
///     director.drawScene(renderer);
///     renderer.endFrame();
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SdlRenderTarget& target);

    void beginFrame();
    void endFrame();

    void drawQuad(const RenderQuad& quad) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    bool mayShow(const Rect& worldRect) const override;
    /// Shows a static layer's kept picture as one quad (see SdlLayerPictures), where its quads
    /// overlap enough for that to blend fewer pixels than drawing them does.
    void drawLayer(const LayerPicture& picture) override;

    /// What the last frame handed to SDL: geometry calls (draw submissions) and quads.
    struct FrameCounts {
        int draws = 0;
        int quads = 0;
    };

    int drawCalls() const { return batch_.drawCalls(); }
    /// The counts of the frame that endFrame() finished.
    FrameCounts lastFrame() const { return lastFrame_; }

private:
    SDL_FPoint toPixels(Vec2 point) const;
    void addCorners(SDL_Texture* texture, const SDL_Vertex (&corners)[4]);
    void applyClip();
    /// The window pixels a layer's quads may touch, and how many pixels they cover together
    /// (overlaps counted each time).
    struct LayerExtent {
        SDL_Rect area{};
        double coveredPixels = 0;
    };
    /// Nothing when the quads touch no pixel of the window.
    std::optional<LayerExtent> extentOf(const std::vector<RenderQuad>& quads) const;
    void drawInto(SDL_Texture* picture, const SDL_Rect& area, const std::vector<RenderQuad>& quads);

    SdlRenderTarget& target_;
    SdlGeometryBatch batch_;
    SdlLayerPictures pictures_;
    /// The window pixel at the top-left of what is drawn into (a picture's area while drawing one).
    SDL_Point origin_{};
    float targetHeight_ = 0.0f;
    std::vector<SDL_Rect> clips_;
    /// The window, or the clip within it: what quads can reach.
    SDL_Rect visible_{};
    int drawsBefore_ = 0;
    int quadsBefore_ = 0;
    FrameCounts lastFrame_;
};
