#pragma once

#include <memory>

#include "engine/InstantAction.h"

/// Removes the node it runs on from its parent, with cleanup (the end of a temporary sprite).
class RemoveSelf : public InstantAction {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }

protected:
    void perform(Node& target) override;
};
