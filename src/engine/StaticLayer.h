#pragma once

#include <memory>

#include "engine/LayerPicture.h"
#include "engine/Node.h"

/// A node whose children rarely change between frames (a board's frame, its cell squares): each
/// frame it collects what its subtree draws, and while that stays the same the renderer shows the
/// picture it kept instead of drawing every quad again. Any change (a child moved, tinted, added,
/// a new window size) makes a new picture, so it never shows something stale; a subtree that
/// changes every frame gains nothing from it. A subtree that clips (a scroll view) is drawn
/// directly. The picture's quads are the subtree's with flat neighbours of one colour joined (see
/// joinedFlatQuads): the same pixels, in fewer quads whether or not the renderer keeps pictures.
///
///     auto frame = StaticLayer::create();
///     board->addChild(frame, frameZ);
///     frame->addChild(line, 1);
class StaticLayer : public Node {
public:
    static std::shared_ptr<StaticLayer> create();

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
               Color3B inheritedColor) override;

    /// The revision of the picture last drawn: the same from frame to frame while nothing in the
    /// subtree changes.
    uint64_t revision() const { return picture_.revision; }

private:
    class Recorder;

    /// What the renderer is handed: the subtree's quads with flat neighbours joined.
    LayerPicture picture_;
    /// The subtree's quads as drawn for the picture's revision.
    std::vector<RenderQuad> collected_;
    /// This frame's quads, compared with those (kept to reuse its memory).
    std::vector<RenderQuad> recorded_;
};
