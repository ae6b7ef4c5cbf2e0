#pragma once

#include "engine/LayerPicture.h"
#include "engine/Rect.h"
#include "engine/RenderQuad.h"

/// What nodes draw through. The scene is visited in draw order (back to front) and each node hands
/// over its quads; a clip limits drawing to a window rectangle until it is popped (scroll views).
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void drawQuad(const RenderQuad& quad) = 0;
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;
    /// False only when nothing inside `worldRect` can reach the frame (it lies wholly outside the
    /// window or the clip), so what would be drawn there may be skipped unbuilt.
    virtual bool mayShow(const Rect& /*worldRect*/) const { return true; }

    /// A static layer's quads. A renderer that can keep pictures between frames draws them into
    /// one picture once per revision and shows that as a single quad; this one draws them as
    /// they come.
    virtual void drawLayer(const LayerPicture& picture) {
        for (const RenderQuad& quad : picture.quads) {
            drawQuad(quad);
        }
    }
};
