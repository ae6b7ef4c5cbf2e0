#pragma once

#include <functional>
#include <memory>

#include "engine/InstantAction.h"

class Node;

/// Calls a function with the node the action runs on.
class CallFuncN : public InstantAction {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> function);

    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

protected:
    void perform(Node& target) override;

private:
    std::function<void(Node*)> function_;
};
