#pragma once

#include <vector>

#include "engine/Renderer.h"

/// Keeps every quad and clip it is handed, in order.
class RecordingRenderer : public Renderer {
public:
    struct Clip {
        Rect rect;
        size_t firstQuad = 0;
    };

    void drawQuad(const RenderQuad& quad) override { quads.push_back(quad); }
    void pushClip(const Rect& windowRect) override { clips.push_back({windowRect, quads.size()}); }
    void popClip() override { ++pops; }

    std::vector<RenderQuad> quads;
    std::vector<Clip> clips;
    int pops = 0;
};
