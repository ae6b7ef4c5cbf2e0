// Instant actions: calls and self-removal.
#include "engine/CallFunc.h"
#include "engine/CallFuncN.h"
#include "engine/InstantAction.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"

void InstantAction::start(Node&) {
    // After a restart, step calls start again, so clearing the flag here lets each repetition
    // perform once more.
    performed_ = false;
}

void InstantAction::update(Node& target, float) {
    // Further updates within the same play stop here, so perform runs once however often update is
    // called.
    if (performed_ || isDone()) {
        return;
    }
    // Set before perform, so an update reached from inside it returns at once.
    performed_ = true;
    perform(target);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return std::make_shared<CallFunc>(std::move(function));
}

void CallFunc::perform(Node&) {
    if (function_) {
        function_();
    }
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return std::make_shared<CallFuncN>(std::move(function));
}

void CallFuncN::perform(Node& target) {
    if (function_) {
        function_(&target);
    }
}

void RemoveSelf::perform(Node& target) {
    target.removeFromParent();
}
