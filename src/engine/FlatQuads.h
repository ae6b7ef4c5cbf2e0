#pragma once

#include <vector>

#include "engine/RenderQuad.h"

/// The same pixels in fewer quads: a filled rectangle of one colour at every corner joins an
/// earlier one of the same colour that it meets along a whole side (a board's row of squares, a
/// frame's straight run of pieces), as long as nothing drawn between them overlaps it. Every
/// other quad is kept as it is, in its order.
std::vector<RenderQuad> joinedFlatQuads(const std::vector<RenderQuad>& quads);
