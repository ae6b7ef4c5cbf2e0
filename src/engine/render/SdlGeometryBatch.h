#pragma once

#include <SDL.h>

#include <vector>

/// Collects textured, coloured quads and draws them with as few renderer calls as the texture
/// changes allow: consecutive quads of one texture go to SDL in one geometry call, in the order
/// they came. Every texture blends one way (its own blend mode), so the texture alone decides
/// what may share a call. Corners are given in window pixels (y down), in the order lower-left,
/// lower-right, upper-right, upper-left as seen on screen.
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
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int quads_ = 0;
};
