#pragma once

#include <SDL.h>

#include <vector>

/// Collects textured, coloured quads and draws them with few renderer calls: quads of one texture
/// go to SDL in one geometry call. A quad joins an earlier call of its texture only when it
/// overlaps nothing drawn after that call, so every pixel is still blended in the order the quads
/// came. Every texture blends one way (its own blend mode), so the texture alone decides what may
/// share a call, but for quads without one: those that are opaque at every corner replace what
/// lies below instead of blending with it (the same pixels, for less work in a software
/// rasteriser), so they share calls only with each other. Corners are given in window pixels
/// (y down), in the order lower-left, lower-right, upper-right, upper-left as seen on screen.
class SdlGeometryBatch {
public:
    /// Untextured quads blend by their vertex alpha, as textured ones do: a colour layer at
    /// opacity 0 leaves what lies below it untouched.
    explicit SdlGeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    /// texture may be null for a quad filled with its vertex colours.
    void add(SDL_Texture* texture, const SDL_Vertex (&corners)[4]);
    /// Draws what was collected; called before a clip change and at the end of a frame.
    void flush();

    /// Limits drawing to a rectangle in window pixels, or lifts the limit (nullptr).
    void setClip(const SDL_Rect* rect);

    /// Renderer calls and quads handed to SDL so far, for measuring batching.
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }

private:
    /// The pixels a quad may touch, a pixel wider on each side than its corners.
    struct Box {
        float left, top, right, bottom;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }
    };
    /// Quads of one texture, drawn in one call, in the order they joined.
    struct Call {
        SDL_Texture* texture = nullptr;
        /// Filled with colours opaque at every corner, drawn without blending.
        bool solid = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<Box> boxes;
    };

    /// The pending call the quad may join, or null when it must start a call of its own.
    Call* callToJoin(SDL_Texture* texture, bool solid, const Box& box);
    Call& newCall(SDL_Texture* texture, bool solid);

    SDL_Renderer* renderer_ = nullptr;
    /// Pending calls in drawing order; the first `pending_` are in use (the rest keep their memory).
    std::vector<Call> calls_;
    size_t pending_ = 0;
    /// The blend mode SDL now gives quads without a texture.
    SDL_BlendMode fillBlend_ = SDL_BLENDMODE_BLEND;
    int drawCalls_ = 0;
    int quads_ = 0;
};
