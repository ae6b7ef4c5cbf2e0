#pragma once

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
};
