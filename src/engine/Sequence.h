#pragma once

#include <memory>
#include <vector>

#include "engine/FiniteTimeAction.h"

/// Runs actions one after the other; time left over when one ends goes to the next, so a long
/// frame can finish one step and start the next. Zero-duration steps run as soon as they are reached.
///
///     sprite->runAction(Sequence::create(MoveTo::create(0.3f, cell), CallFunc::create([this] {
///     OnCheckTiles(); })));
class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> steps);
    /// Null steps are skipped.
    template <typename... Steps>
    static std::shared_ptr<Sequence> create(Steps... steps) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(steps)...});
    }

    explicit Sequence(std::vector<FiniteTimeActionPtr> steps);

    void start(Node& target) override;
    void update(Node& target, float progress) override;
    void stop() override;
    void restart() override;

private:
    std::vector<FiniteTimeActionPtr> steps_;
    std::vector<double> stepEnds_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};
