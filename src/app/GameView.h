#pragma once

#include <string>

#include "platform/Geometry.h"

/// The surface the game is drawn on, as the launch sequence sees it: the host's window (or
/// off-screen frame) and how it is set up.
class GameView {
public:
    /// Colour, depth and stencil bits the game asks of the drawing surface.
    struct ContextAttributes {
        int red = 8;
        int green = 8;
        int blue = 8;
        int alpha = 8;
        int depth = 24;
        int stencil = 8;
    };

    virtual ~GameView() = default;

    virtual void setContextAttributes(const ContextAttributes& attributes) = 0;
    /// Whether the surface exists yet (the desktop host opens it before launching the game).
    virtual bool exists() const = 0;
    virtual void create(const std::string& title) = 0;
    /// The surface's size in pixels.
    virtual Size frameSize() const = 0;
};
