#pragma once

#include <functional>
#include <memory>

#include "engine/InstantAction.h"

/// Calls a function; typically the last step of a sequence that continues the game's chain.
class CallFunc : public InstantAction {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> function);

    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

protected:
    void perform(Node& target) override;

private:
    std::function<void()> function_;
};
