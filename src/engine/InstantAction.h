#pragma once

#include "engine/FiniteTimeAction.h"

/// An action of zero duration that does its work once per play, in the frame it is reached.
class InstantAction : public FiniteTimeAction {
public:
    InstantAction() : FiniteTimeAction(0) {}

    void start(Node& target) override;
    void update(Node& target, float progress) override;

protected:
    virtual void perform(Node& target) = 0;

private:
    bool performed_ = false;
};
