#pragma once

#include <memory>

#include "engine/Action.h"

/// Plays an action faster (rate > 1) or slower (rate < 1); a rate of 0 holds it.
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(ActionPtr action, float rate);

    Speed(ActionPtr action, float rate);

    float step(Node& target, float dt) override;
    void stop() override;
    void restart() override;

    void setSpeed(float rate) { rate_ = rate; }
    float getSpeed() const { return rate_; }

private:
    ActionPtr action_;
    float rate_ = 1;
};
