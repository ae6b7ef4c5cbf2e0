/*
 * Runs a looping show of small pictures from one node: each grows and rises, fades out with a
 * burst, jumps to a new start and fades in again. An action started by `startRising` calls
 * `advance` every frame; for each rising decoration `advanceEndlessPlay` turns the time into
 * progress, and `playUpTo` finds the step that falls in and runs it through `startStep` and
 * `playStep`. The steps write their result to the decoration's `look`, which `draw` reads. The
 * owner's two callbacks choose the new start and answer the burst.
 */
#include "level/RisingDecorations.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/TextureSource.h"
#include "level/EndlessPlay.h"
#include "platform/Log.h"

namespace {

// As actions count time: a frame that ends this close to a step's end finishes it.
constexpr double kTolerance = FiniteTimeAction::kTimeTolerance;
// These numbers index `lengths` and `ends` and give the order of play, so they have to match the
// list built in `addRising`. The pause comes last there and has no name here; it falls through to
// the `default` cases, which do nothing.
constexpr size_t kGrowAndRise = 0;
constexpr size_t kFadeAndBurst = 1;
constexpr size_t kRestart = 2;
constexpr size_t kShrink = 3;
constexpr size_t kFadeIn = 4;
constexpr float kRiseSeconds = 2.0f;
constexpr float kMoveSeconds = 1.0f;
constexpr float kFadeSeconds = 0.25f;
constexpr float kShrinkSeconds = 0.01f;

float lerp(float from, float to, float progress) {
    return from + (to - from) * progress;
}

uint8_t multiplyChannel(uint8_t own, uint8_t inherited) {
    // The product is worked out as an int, so it does not overflow: 128 and 128 give 64, and 255
    // leaves the other value as it is.
    return static_cast<uint8_t>(own * inherited / 255);
}

// Steps the decorations in the action manager's pass, where their sprites' actions ran, so they
// draw random numbers in the same order among the frame's other actions.
class AdvanceEachFrame : public Action {
public:
    float step(Node& target, float dt) override {
        // The cast is unchecked, so this action may run on a `RisingDecorations` node only, as
        // `startRising` does.
        static_cast<RisingDecorations&>(target).advance(dt);
        return 0;
    }
};

}  // namespace

// Returns null when there is no texture source or the image does not load, so callers have to
// check before adding the node.
std::shared_ptr<RisingDecorations> RisingDecorations::create(const std::string& image, Size potion,
                                                             NewStart newStart, Burst burst) {
    TextureSource* textures = Director::instance().getTextureSource();
    auto texture = textures ? textures->loadTexture(image) : nullptr;
    if (!texture) {
        Log::print("RisingDecorations: cannot load image %s", image.c_str());
        return nullptr;
    }
    auto node = std::make_shared<RisingDecorations>();
    node->setTexture(std::move(texture));
    node->setImageFile(image);
    // At the potion's origin, unscaled: the decorations are placed in the potion's space.
    node->setAnchorPoint({0, 0});
    node->potion_ = potion;
    node->newStart_ = std::move(newStart);
    node->burst_ = std::move(burst);
    return node;
}

// A hidden decoration is neither advanced nor drawn, as `rising` stays false, but it takes a place
// in the list and so shifts the slots of those added after it.
void RisingDecorations::addHidden(Vec2 start, float scale, Color3B color) {
    Decoration decoration;
    decoration.look = {start, scale, 255, color};
    decorations_.push_back(decoration);
}

void RisingDecorations::addRising(Vec2 start, float scale, Color3B color, Cycle cycle) {
    Decoration decoration;
    decoration.look = {start, scale, 255, color};
    decoration.rising = true;
    decoration.slot = static_cast<int>(decorations_.size());
    decoration.x = start.x;
    decoration.small = scale;
    decoration.cycle = cycle;
    // Growing and rising run side by side, so the first step lasts as long as the longer one, at
    // least two seconds. With 1.5 seconds of growth and a pause of 3, the steps end at 2, 2.25,
    // 2.25, 2.26, 2.51 and 5.51.
    decoration.lengths = {std::max({0.0f, cycle.growSeconds, kRiseSeconds}),
                          kFadeSeconds,
                          0.0f,
                          kShrinkSeconds,
                          kFadeSeconds,
                          std::max(0.0f, cycle.pause)};
    double end = 0;
    for (size_t step = 0; step < decoration.lengths.size(); ++step) {
        end += decoration.lengths[step];
        decoration.ends[step] = end;
    }
    decoration.playLength = static_cast<float>(end);
    decorations_.push_back(decoration);
}

void RisingDecorations::startRising() {
    // Call this once: each call adds another action, and two of them would advance the decorations
    // twice a frame.
    runAction(std::make_shared<AdvanceEachFrame>());
}

void RisingDecorations::advance(float dt) {
    for (Decoration& decoration : decorations_) {
        if (decoration.rising) {
            advance(decoration, dt);
        }
    }
}

// One frame of the endless loop: plays that end within the frame are finished and started again.
void RisingDecorations::advance(Decoration& decoration, float dt) {
    advanceEndlessPlay(
        decoration.loop, decoration.playLength, dt,
        [this, &decoration](float progress) { playUpTo(decoration, progress); },
        [&decoration] {
            // `startStep` resets the rest of the state as each step comes up. The look is left
            // alone, so a new play goes on from where the last one ended.
            decoration.step = 0;
            decoration.stepStarted = false;
        });
}

// Finishes the steps the play has passed and sets the one it is in, time left over going on.
void RisingDecorations::playUpTo(Decoration& decoration, float progress) {
    const double time = progress * static_cast<double>(decoration.playLength);
    // A long frame can pass several steps, and each is still started and finished in order, so no
    // burst or new start is lost. With the ends 2, 2.25, 2.25, 2.26 and 2.51, a jump to 2.3
    // finishes four steps and leaves the fade-in at 0.16.
    while (decoration.step < decoration.lengths.size()) {
        const size_t step = decoration.step;
        if (!decoration.stepStarted) {
            decoration.stepStarted = true;
            startStep(decoration, step);
        }
        const double end = decoration.ends[step];
        // Steps of no length, such as the restart or a zero pause, have always ended when they are
        // reached, so the division below never meets a zero length.
        if (progress >= 1.0f || time + kTolerance >= end) {
            playStep(decoration, step, 1.0f);
            ++decoration.step;
            decoration.stepStarted = false;
            continue;
        }
        const double length = decoration.lengths[step];
        playStep(decoration, step, static_cast<float>((time - (end - length)) / length));
        return;
    }
}

void RisingDecorations::startStep(Decoration& decoration, size_t step) {
    switch (step) {
        case kGrowAndRise:
            decoration.grown = false;
            decoration.risen = false;
            // Taken from the look as it is now, not from `small`, so growth begins without a jump
            // whatever scale the decoration has.
            decoration.growFrom = decoration.look.scale;
            decoration.move = 0;
            decoration.moveStarted = false;
            break;
        case kFadeAndBurst:
            decoration.faded = false;
            decoration.burst = false;
            decoration.fadeFrom = decoration.look.opacity;
            break;
        // The move to the new start and the shrinking come after the fade-out has set the opacity
        // to 0, so neither is seen. Putting them before it would show the decoration jumping.
        case kRestart:
            decoration.restarted = false;
            break;
        case kShrink:
            decoration.shrinkFrom = decoration.look.scale;
            break;
        case kFadeIn:
            decoration.fadeFrom = decoration.look.opacity;
            break;
        default:
            break;
    }
}

void RisingDecorations::playStep(Decoration& decoration, size_t step, float progress) {
    switch (step) {
        case kGrowAndRise:
            grow(decoration, progress);
            break;
        case kFadeAndBurst:
            burst(decoration, progress);
            break;
        case kRestart:
            if (!decoration.restarted) {
                decoration.restarted = true;
                // The owner is told the slot, which is the decoration's place in the whole list,
                // hidden ones included.
                decoration.look.position = newStart_(decoration.slot);
            }
            break;
        case kShrink:
            decoration.look.scale = lerp(decoration.shrinkFrom, decoration.small, progress);
            break;
        case kFadeIn:
            decoration.look.opacity = lerpChannel(decoration.fadeFrom, 255, progress);
            break;
        default:
            break;
    }
}

// Grows for its own time while rising for two seconds; the longer of the two ends the step.
void RisingDecorations::grow(Decoration& decoration, float progress) {
    // Back from the step's share to seconds, because growth and rise each have their own length
    // within the step. Halfway through a step of 2 seconds, growth of 1.5 seconds is at two thirds
    // and the rise at one half.
    const double time = progress * static_cast<double>(decoration.lengths[kGrowAndRise]);
    const double growSeconds = decoration.cycle.growSeconds;
    // Once grown, the scale is not written again for the rest of the step, even if the rise goes
    // on longer. A growth time of zero counts as ended at once and is never divided by.
    if (!decoration.grown) {
        const bool ends = progress >= 1.0f || time + kTolerance >= growSeconds;
        decoration.look.scale = lerp(decoration.growFrom, decoration.cycle.grown,
                                     ends ? 1.0f : static_cast<float>(time / growSeconds));
        decoration.grown = ends;
    }
    if (!decoration.risen) {
        const bool ends = progress >= 1.0f || time + kTolerance >= kRiseSeconds;
        rise(decoration, ends ? 1.0f : static_cast<float>(time / kRiseSeconds));
        decoration.risen = ends;
    }
}

// Two moves of a second each: to the middle of the potion, then a little higher.
void RisingDecorations::rise(Decoration& decoration, float progress) {
    const double time = progress * static_cast<double>(kRiseSeconds);
    // Both moves can finish in one call, the second starting from where the first ended.
    while (decoration.move < 2) {
        if (!decoration.moveStarted) {
            decoration.moveStarted = true;
            const float height = decoration.move == 0 ? 0.45f : 0.6f;
            decoration.moveStart = decoration.look.position;
            decoration.movePrevious = decoration.moveStart;
            // The offset is measured from where the decoration stands now to a fixed target: on a
            // potion 100 high, y is 45 for the first move and 60 for the second. The target x is
            // the one given to `addRising`, so a new start with another x drifts back to it during
            // the first move.
            decoration.moveOffset = Vec2(decoration.x, height * potion_.height) - decoration.look.position;
        }
        const double end = (decoration.move + 1) * static_cast<double>(kMoveSeconds);
        float share = 1.0f;
        const bool ends = progress >= 1.0f || time + kTolerance >= end;
        if (!ends) {
            share = static_cast<float>((time - (end - kMoveSeconds)) / kMoveSeconds);
        }
        // Moves by the offset from wherever the decoration was put since the last frame.
        decoration.moveStart = decoration.moveStart + (decoration.look.position - decoration.movePrevious);
        // Remembered so that the next call can tell its own movement from a change made elsewhere.
        decoration.movePrevious = decoration.moveStart + decoration.moveOffset * share;
        decoration.look.position = decoration.movePrevious;
        if (!ends) {
            return;
        }
        ++decoration.move;
        decoration.moveStarted = false;
    }
}

// Fades out over a quarter second, bursting as the fade begins.
void RisingDecorations::burst(Decoration& decoration, float progress) {
    const double time = progress * static_cast<double>(kFadeSeconds);
    if (!decoration.faded) {
        const bool ends = progress >= 1.0f || time + kTolerance >= kFadeSeconds;
        decoration.look.opacity =
            lerpChannel(decoration.fadeFrom, 0, ends ? 1.0f : static_cast<float>(time / kFadeSeconds));
        decoration.faded = ends;
    }
    // The flag allows one burst per play, although this runs on every frame of the fade. The
    // callback gets the look after this frame's fade was applied, so its opacity may already be
    // below the full value.
    if (!decoration.burst) {
        decoration.burst = true;
        burst_(decoration.look);
    }
}

void RisingDecorations::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity,
                             Color3B color) {
    const Size size = getContentSize();
    const Vec2 anchor{0.5f * size.width, 0.5f * size.height};
    for (const Decoration& decoration : decorations_) {
        const Look& look = decoration.look;
        const uint8_t shown = multiplyChannel(look.opacity, opacity);
        // Decorations faded to nothing are skipped, which saves a draw call during the hidden part
        // of the loop.
        if (!decoration.rising || shown == 0) {
            continue;
        }
        // Applied from right to left: the image's centre goes to the origin, is scaled there, then
        // moved into place, so growth spreads evenly around the position. For a 20 by 20 image at
        // scale 0.5 and position (30, 40), the corner (0, 0) lands on (25, 35).
        const AffineTransform toPotion = AffineTransform::translation(look.position.x, look.position.y) *
                                         AffineTransform::scaling(look.scale, look.scale) *
                                         AffineTransform::translation(-anchor.x, -anchor.y);
        const Color3B tint{multiplyChannel(look.color.r, color.r), multiplyChannel(look.color.g, color.g),
                           multiplyChannel(look.color.b, color.b)};
        Sprite::draw(renderer, nodeToWorld * toPotion, shown, tint);
    }
}
