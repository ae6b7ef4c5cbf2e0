/*
 * Draws its subtree into a recorder first and compares the quads with those behind the last
 * picture. If they match, the same picture and revision go to the renderer; otherwise both are
 * renewed.
 */
#include "engine/StaticLayer.h"

#include <algorithm>
#include <atomic>

#include "engine/FlatQuads.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace {

// The counter is shared by all layers, so no two pictures get the same number. It starts at 1,
// leaving 0 to mean that no picture has been made yet.
uint64_t nextRevision() {
    static std::atomic<uint64_t> counter = 0;
    return ++counter;
}

// The comparison is exact, with no tolerance, so even a tiny move or a colour step of 1 makes a
// new picture.
bool sameVertex(const RenderVertex& a, const RenderVertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.texturePixel.x == b.texturePixel.x && a.texturePixel.y == b.texturePixel.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// The texture is compared by its serial too: one made where a freed one lay may hold other pixels.
bool sameQuad(const RenderQuad& a, const RenderQuad& b) {
    if (a.texture != b.texture || (a.texture && a.texture->serial() != b.texture->serial())) {
        return false;
    }
    return std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), sameVertex);
}

}  // namespace

/// Keeps the subtree's quads, and whether it asked for a clip (which a picture cannot hold).
class StaticLayer::Recorder : public Renderer {
public:
    // Clearing here empties the list for this frame but keeps its allocated memory.
    explicit Recorder(std::vector<RenderQuad>& quads) : quads_(quads) { quads_.clear(); }

    void drawQuad(const RenderQuad& quad) override { quads_.push_back(quad); }
    void pushClip(const Rect&) override { clipped = true; }
    void popClip() override {}

    bool clipped = false;

private:
    std::vector<RenderQuad>& quads_;
};

std::shared_ptr<StaticLayer> StaticLayer::create() {
    return std::make_shared<StaticLayer>();
}

void StaticLayer::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t inheritedOpacity,
                        Color3B inheritedColor) {
    if (!isVisible()) {
        return;
    }
    Recorder recorder(recorded_);
    Node::visit(recorder, parentToWorld, inheritedOpacity, inheritedColor);
    if (recorder.clipped) {
        // The recorded quads lack the clipping, so the subtree is visited a second time with the
        // real renderer. The kept picture and its quads stay as they were.
        Node::visit(renderer, parentToWorld, inheritedOpacity, inheritedColor);
        return;
    }
    const bool unchanged = picture_.revision != 0 && recorded_.size() == collected_.size() &&
                           std::equal(recorded_.begin(), recorded_.end(), collected_.begin(), sameQuad);
    if (!unchanged) {
        // Swapping avoids a copy; the old quads land in recorded_ and are cleared by the next
        // visit's recorder.
        collected_.swap(recorded_);
        picture_.quads = joinedFlatQuads(collected_);
        picture_.revision = nextRevision();
    }
    renderer.drawLayer(picture_);
}
