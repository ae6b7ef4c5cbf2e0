#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "level/EndlessPlay.h"

/// The decorations that rise in a potion (bubbles in a colour potion, orbs in a bomb), kept as
/// plain values and stepped and drawn by this one node, so a board of potions does not walk and
/// step hundreds of sprites and action trees every frame. Each decoration loops as a sprite with
/// these actions would, to the same float arithmetic and frame by frame:
///
///     RepeatForever(Sequence(Spawn(ScaleTo(growSeconds, grown), Sequence(MoveTo(1, {x, 0.45 h}),
///                                                                       MoveTo(1, {x, 0.6 h}))),
///                            Spawn(FadeOut(0.25), burst), restart at a new start,
///                            ScaleTo(0.01, small), FadeIn(0.25), DelayTime(pause)))
///
/// The node draws each decoration with its own image as a sprite of its own would, in the order
/// they were added; it sits in the potion at the origin, unscaled.
///
///     auto bubbles = RisingDecorations::create("bubble.png", potionSize, newStart, onBurst);
///     bubbles->addHidden(start, scale, tint);
///     bubbles->addRising(start, scale, tint, {grown, growSeconds, pause});
///     potion->addChild(bubbles, 2);
///     bubbles->startRising();
class RisingDecorations : public Sprite {
public:
    /// What a decoration does in each play of its loop, fixed when it is added.
    struct Cycle {
        float grown = 1;
        float growSeconds = 2;
        float pause = 0;
    };

    /// What is drawn of one decoration.
    struct Look {
        Vec2 position;
        float scale = 1;
        uint8_t opacity = 255;
        Color3B color = Color3B::white();
    };

    /// Where the decoration in `slot` starts its next play (it may draw random numbers).
    using NewStart = std::function<Vec2(int slot)>;
    /// A decoration bursting at the top of its rise, seen as it is at that moment.
    using Burst = std::function<void(const Look& look)>;

    /// Null when the image cannot be loaded.
    static std::shared_ptr<RisingDecorations> create(const std::string& image, Size potion, NewStart newStart,
                                                     Burst burst);

    /// A decoration that stays where it is, hidden.
    void addHidden(Vec2 start, float scale, Color3B color);
    void addRising(Vec2 start, float scale, Color3B color, Cycle cycle);
    /// Steps the rising decorations from the next frame on, with the other actions of the frame.
    void startRising();
    /// Advances every rising decoration by `dt` seconds.
    void advance(float dt);

    size_t count() const { return decorations_.size(); }
    const Look& lookOf(size_t index) const { return decorations_[index].look; }
    bool isShown(size_t index) const { return decorations_[index].rising; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
              Color3B color) override;

private:
    struct Decoration {
        Look look;
        bool rising = false;
        int slot = 0;
        float x = 0;
        float small = 1;
        Cycle cycle;
        // The loop's steps: their lengths and where each ends in a play, as a sequence keeps them.
        std::array<float, 6> lengths{};
        std::array<double, 6> ends{};
        float playLength = 0;
        // Where the loop is.
        EndlessPlay loop;
        size_t step = 0;
        bool stepStarted = false;
        // The grow-and-rise step.
        bool grown = false;
        bool risen = false;
        float growFrom = 1;
        size_t move = 0;
        bool moveStarted = false;
        Vec2 moveStart;
        Vec2 movePrevious;
        Vec2 moveOffset;
        // The steps after it.
        bool faded = false;
        bool burst = false;
        bool restarted = false;
        uint8_t fadeFrom = 255;
        float shrinkFrom = 1;
    };

    void advance(Decoration& decoration, float dt);
    void playUpTo(Decoration& decoration, float progress);
    void playStep(Decoration& decoration, size_t step, float progress);
    void startStep(Decoration& decoration, size_t step);
    void grow(Decoration& decoration, float progress);
    void rise(Decoration& decoration, float progress);
    void burst(Decoration& decoration, float progress);

    Size potion_;
    NewStart newStart_;
    Burst burst_;
    std::vector<Decoration> decorations_;
};
