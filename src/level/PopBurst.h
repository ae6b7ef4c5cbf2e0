#pragma once

#include <memory>
#include <vector>

#include "engine/Color3B.h"
#include "engine/Node.h"

class Sprite;

/// The small burst of coloured dots a potion throws out as it pops, over the board. Its dots
/// are kept and reused: a burst takes dots that have finished flying and makes new ones only
/// when every kept dot is still in the air, so a long chain of pops adds no nodes once the pool
/// is as large as the most dots flying at once.
///
///     boardLayer->addChild(PopBurst::create(), LevelZ::kPopBurst, LevelTag::kPopBurst);
///     if (auto* burst = dynamic_cast<PopBurst*>(boardLayer->getChildByTag(LevelTag::kPopBurst))) {
///         burst->play(potion->getPosition(), colour, tileSize / 2.0f);
///     }
class PopBurst : public Node {
public:
    static constexpr int kDots = 6;
    /// As long as the pop itself, so the burst never outlasts it.
    static constexpr float kSeconds = 0.35f;

    static std::shared_ptr<PopBurst> create();

    /// Throws the dots out from `centre` (in this node's parent's units), about `reach` far, in a
    /// deeper shade of the potion's light tint; their directions come from the decoration random
    /// source.
    void play(Vec2 centre, Color3B colour, float reach);

    /// The dots kept, flying or not.
    size_t dotCount() const { return dots_.size(); }

private:
    Sprite* idleDot();

    std::vector<std::shared_ptr<Sprite>> dots_;
};
