#pragma once

#include <cstdint>
#include <vector>

#include "engine/RenderQuad.h"

/// What a static layer draws in a frame: its quads in drawing order, and a revision that changes
/// whenever they differ from the frame before. Revisions are unique across all layers of the run,
/// so a renderer that keeps pictures by revision never shows one layer's picture for another's.
struct LayerPicture {
    uint64_t revision = 0;
    std::vector<RenderQuad> quads;
};
