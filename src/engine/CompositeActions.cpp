// Actions made of other actions: sequence, spawn, repeat, repeat forever, ease-out and speed.
// Each checks whether it was stopped after every step it drives, because that step may have run a
// callback that stopped it.
#include <algorithm>
#include <numeric>

#include "engine/EaseOut.h"
#include "engine/Easing.h"
#include "engine/Repeat.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Speed.h"

namespace {

std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions) {
    // The constructors dereference each entry to read its duration, so nulls have to go before
    // they run.
    std::erase(actions, nullptr);
    return actions;
}

float totalDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    // Summed in double and narrowed once, so many short steps do not pile up float rounding.
    double total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return static_cast<float>(total);
}

void restartAll(const std::vector<FiniteTimeActionPtr>& actions) {
    for (const auto& action : actions) {
        action->restart();
    }
}

float longestDuration(const std::vector<FiniteTimeActionPtr>& actions) {
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

}  // namespace

// Sequence

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> steps) {
    return std::make_shared<Sequence>(withoutNulls(std::move(steps)));
}

// The base class is initialised before steps_, so the durations are read before the vector is
// moved from.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> steps)
    : FiniteTimeAction(totalDuration(steps)), steps_(std::move(steps)) {
    double end = 0;
    for (const auto& step : steps_) {
        end += step->getDuration();
        // Ends are cumulative: steps of 0.5, 0 and 1 s give 0.5, 0.5 and 1.5.
        stepEnds_.push_back(end);
    }
}

void Sequence::start(Node&) {
    current_ = 0;
    currentStarted_ = false;
}

// Finishes each step that the time has passed, so a long frame skips none. With steps of 0.5 and 1
// s, progress 0.5 is 0.75 s: the first step gets its final update, then the second starts and
// receives (0.75 - 0.5) / 1 = 0.25.
void Sequence::update(Node& target, float progress) {
    const double time = progress * static_cast<double>(getDuration());
    while (current_ < steps_.size()) {
        FiniteTimeAction& step = *steps_[current_];
        if (!currentStarted_) {
            currentStarted_ = true;
            // A step starts only when its turn comes, so one that captures the node's state, such
            // as FadeTo, sees the result of the steps before it.
            step.start(target);
        }
        const double end = stepEnds_[current_];
        // Full progress finishes the remaining steps whatever the rounding says. A zero-length
        // step shares its end with the step before it, so it also finishes here and does not reach
        // the division below.
        if (progress >= 1.0f || time + kTimeTolerance >= end) {
            step.update(target, 1.0f);
            if (isDone()) {
                return;
            }
            ++current_;
            currentStarted_ = false;
            continue;
        }
        const double begin = end - step.getDuration();
        step.update(target, static_cast<float>((time - begin) / step.getDuration()));
        return;
    }
}

void Sequence::stop() {
    FiniteTimeAction::stop();
    // The stop is passed to the steps so that a nested composite also notices it in its own
    // checks.
    for (const auto& step : steps_) {
        step->stop();
    }
}

void Sequence::restart() {
    FiniteTimeAction::restart();
    restartAll(steps_);
}

// Spawn

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> parts) {
    return std::make_shared<Spawn>(withoutNulls(std::move(parts)));
}

// finished_ is sized from the member parts_, not from the moved-from parameter, so parts_ must
// stay declared before finished_.
Spawn::Spawn(std::vector<FiniteTimeActionPtr> parts)
    : FiniteTimeAction(longestDuration(parts)), parts_(std::move(parts)), finished_(parts_.size(), false) {}

void Spawn::start(Node& target) {
    std::fill(finished_.begin(), finished_.end(), false);
    for (const auto& part : parts_) {
        part->start(target);
    }
}

// Converts the shared progress into one for each part. With parts of 1 and 2 s, progress 0.25 is
// 0.5 s, which gives them 0.5 and 0.25; at progress 0.75 the first part ends and the second gets
// 0.75.
void Spawn::update(Node& target, float progress) {
    const double time = progress * static_cast<double>(getDuration());
    for (size_t index = 0; index < parts_.size(); ++index) {
        // A part gets its final update once. Without the flag, a part shorter than the spawn would
        // receive progress 1 again on every later frame.
        if (finished_[index]) {
            continue;
        }
        FiniteTimeAction& part = *parts_[index];
        const bool ends = progress >= 1.0f || time + kTimeTolerance >= part.getDuration();
        part.update(target, ends ? 1.0f : static_cast<float>(time / part.getDuration()));
        finished_[index] = ends;
        if (isDone()) {
            return;
        }
    }
}

void Spawn::stop() {
    FiniteTimeAction::stop();
    for (const auto& part : parts_) {
        part->stop();
    }
}

void Spawn::restart() {
    FiniteTimeAction::restart();
    restartAll(parts_);
}

// Repeat

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

// The action must not be null, since its duration is read here, before the pointer is moved into
// action_.
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : FiniteTimeAction(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      action_(std::move(action)),
      times_(times) {}

void Repeat::start(Node&) {
    completed_ = 0;
    playStarted_ = false;
}

// Works like a sequence of equal steps. For three plays of 0.5 s, progress 0.5 is 0.75 s: the
// first play finishes, then the second starts and receives (0.75 - 0.5) / 0.5 = 0.5.
void Repeat::update(Node& target, float progress) {
    const double playLength = action_->getDuration();
    const double time = progress * static_cast<double>(getDuration());
    while (completed_ < times_) {
        if (!playStarted_) {
            playStarted_ = true;
            action_->start(target);
        }
        const double playEnd = (completed_ + 1) * playLength;
        // With a zero-length action each play ends at time 0, so all the plays run within one
        // update.
        if (progress >= 1.0f || time + kTimeTolerance >= playEnd) {
            action_->update(target, 1.0f);
            if (isDone()) {
                return;
            }
            ++completed_;
            playStarted_ = false;
            continue;
        }
        action_->update(target, static_cast<float>((time - completed_ * playLength) / playLength));
        return;
    }
}

void Repeat::stop() {
    FiniteTimeAction::stop();
    action_->stop();
}

void Repeat::restart() {
    FiniteTimeAction::restart();
    action_->restart();
}

// RepeatForever

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteTimeActionPtr action) {
    return std::make_shared<RepeatForever>(std::move(action));
}

RepeatForever::RepeatForever(FiniteTimeActionPtr action) : action_(std::move(action)) {}

// Returns the part of dt left unused: all of it when already stopped, otherwise 0, because an
// endless action has no end to leave time after.
float RepeatForever::step(Node& target, float dt) {
    if (isDone()) {
        return dt;
    }
    if (!started_) {
        started_ = true;
        action_->start(target);
    }
    const double playLength = action_->getDuration();
    // A play within the tolerance counts as finished the moment it starts, so the loop below would
    // never run out of time to spend: such an action plays once per frame, like an instant one.
    if (playLength <= FiniteTimeAction::kTimeTolerance) {
        action_->update(target, 1.0f);
        // Started again at once, so the next frame finds it ready for its update.
        if (!isDone()) {
            action_->start(target);
        }
        return 0;
    }
    // Time beyond the end of a play carries into the next. With plays of 1 s, 0.75 s elapsed and a
    // dt of 0.5, one play finishes and the next receives progress 0.25.
    elapsed_ += dt;
    while (elapsed_ + FiniteTimeAction::kTimeTolerance >= playLength) {
        action_->update(target, 1.0f);
        if (isDone()) {
            return 0;
        }
        // The tolerance can end a play slightly early, which would leave a small negative time and
        // so a negative progress.
        elapsed_ = std::max(0.0, elapsed_ - playLength);
        action_->start(target);
    }
    action_->update(target, static_cast<float>(elapsed_ / playLength));
    return 0;
}

void RepeatForever::stop() {
    Action::stop();
    action_->stop();
}

void RepeatForever::restart() {
    Action::restart();
    elapsed_ = 0;
    started_ = false;
    action_->restart();
}

// EaseOut

std::shared_ptr<EaseOut> EaseOut::create(FiniteTimeActionPtr action, float rate) {
    return std::make_shared<EaseOut>(std::move(action), rate);
}

EaseOut::EaseOut(FiniteTimeActionPtr action, float rate)
    : FiniteTimeAction(action->getDuration()), action_(std::move(action)), rate_(rate) {}

void EaseOut::start(Node& target) {
    action_->start(target);
}

void EaseOut::update(Node& target, float progress) {
    // Only the progress is reshaped; the total length stays that of the inner action.
    action_->update(target, Easing::easeOut(progress, rate_));
}

void EaseOut::stop() {
    FiniteTimeAction::stop();
    action_->stop();
}

void EaseOut::restart() {
    FiniteTimeAction::restart();
    action_->restart();
}

// Speed

std::shared_ptr<Speed> Speed::create(ActionPtr action, float rate) {
    return std::make_shared<Speed>(std::move(action), rate);
}

Speed::Speed(ActionPtr action, float rate) : action_(std::move(action)), rate_(rate) {}

float Speed::step(Node& target, float dt) {
    if (isDone() || rate_ <= 0) {
        return 0;
    }
    const float left = action_->step(target, dt * rate_);
    if (action_->isDone()) {
        markDone();
        return left / rate_;
    }
    return 0;
}

void Speed::stop() {
    Action::stop();
    action_->stop();
}

void Speed::restart() {
    Action::restart();
    action_->restart();
}
