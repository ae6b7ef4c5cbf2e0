/*
 * Runs per-frame node updates and keyed timers from two lists, updates first. Cancelling only
 * marks a call; marked calls are erased once no walk is in progress, so callbacks may freely
 * schedule and unschedule. A pass counter holds new calls back until the next update, and nodes
 * are held weakly, so a schedule does not keep its node alive.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/FiniteTimeAction.h"
#include "engine/Node.h"
#include "platform/Log.h"

void Scheduler::scheduleUpdate(Node& node) {
    // A repeated request changes nothing, and the node keeps its place in the order.
    if (find(updates_, node, "") != nullptr) {
        return;
    }
    auto call = std::make_unique<Call>();
    call->node = node.weak_from_this();
    // The raw pointer serves only to match calls to a node; whether the node still lives is asked
    // of the weak one.
    call->owner = &node;
    add(updates_, std::move(call));
}

void Scheduler::unscheduleUpdate(Node& node) {
    if (Call* call = find(updates_, node, "")) {
        call->cancelled = true;
    }
    dropCancelled();
}

void Scheduler::schedule(std::function<void(float)> callback, Node& node, const std::string& key,
                         float interval, unsigned repeat, float delay) {
    if (Call* existing = find(timers_, node, key)) {
        // Same node and key means replace: the new timer starts afresh at the end of the list.
        existing->cancelled = true;
    }
    auto call = std::make_unique<Call>();
    call->node = node.weak_from_this();
    call->owner = &node;
    call->key = key;
    call->callback = std::move(callback);
    call->interval = std::max(0.0f, interval);
    // With interval 2 and no delay, calls come at 2, 4, 6; with delay 0.5 they come at 0.5, 2.5,
    // 4.5.
    call->untilNext = delay > 0 ? delay : call->interval;
    call->repeatsLeft = repeat;
    add(timers_, std::move(call));
    dropCancelled();
}

void Scheduler::add(std::vector<std::unique_ptr<Call>>& calls, std::unique_ptr<Call> call) {
    // The weak pointer is also empty while a node's constructor runs, so scheduling from there is
    // refused too.
    if (call->node.expired()) {
        Log::print("schedule: the node was not made with create()");
        return;
    }
    // During a walk pass_ is the current pass, so the call waits for the next one; between walks
    // it is due in the coming one.
    call->firstPass = pass_ + 1;
    calls.push_back(std::move(call));
}

void Scheduler::unschedule(Node& node, const std::string& key) {
    if (Call* call = find(timers_, node, key)) {
        call->cancelled = true;
    }
    dropCancelled();
}

bool Scheduler::isScheduled(const Node& node, const std::string& key) const {
    return find(timers_, node, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Node& node) {
    for (auto* calls : {&updates_, &timers_}) {
        for (auto& call : *calls) {
            if (call->owner == &node) {
                call->cancelled = true;
            }
        }
    }
    dropCancelled();
}

Scheduler::Call* Scheduler::find(const std::vector<std::unique_ptr<Call>>& calls, const Node& node,
                                 const std::string& key) const {
    for (const auto& call : calls) {
        // The expiry check keeps a new node at a reused address from matching a dead node's call.
        if (!call->cancelled && call->owner == &node && call->key == key && !call->node.expired()) {
            return call.get();
        }
    }
    return nullptr;
}

void Scheduler::update(float dt) {
    ++pass_;
    updating_ = true;
    // Calls are held by pointer, so scheduling during the loop (which may grow the lists) leaves the
    // running call in place; new calls wait for their first pass.
    for (size_t index = 0; index < updates_.size(); ++index) {
        runUpdate(*updates_[index], dt);
    }
    for (size_t index = 0; index < timers_.size(); ++index) {
        runTimer(*timers_[index], dt);
    }
    updating_ = false;
    dropCancelled();
}

void Scheduler::runUpdate(Call& call, float dt) {
    if (call.cancelled || call.firstPass > pass_) {
        return;
    }
    // The lock keeps the node alive through its update even if that removes it from the scene.
    const std::shared_ptr<Node> node = call.node.lock();
    if (!node) {
        call.cancelled = true;
    } else if (node->isRunning() && !node->isPaused()) {
        node->update(dt);
    }
}

void Scheduler::runTimer(Call& call, float dt) {
    if (call.cancelled || call.firstPass > pass_) {
        return;
    }
    const std::shared_ptr<Node> node = call.node.lock();
    if (!node) {
        call.cancelled = true;
        return;
    }
    // Time is not counted here, so a paused timer later resumes with the same wait left.
    if (!node->isRunning() || node->isPaused()) {
        return;
    }
    call.untilNext -= dt;
    call.sinceLast += dt;
    // Catches up after a long frame: with interval 1 and dt 3.5 the callback runs three times and
    // 0.5 is left to wait. The first run receives 3.5 and the others 0.
    while (!call.cancelled && call.untilNext <= FiniteTimeAction::kTimeTolerance) {
        // Marking before the last call lets the callback reuse its key. A repeat of 2 counts down
        // 2, 1, 0 and so gives three calls.
        if (call.repeatsLeft == 0) {
            call.cancelled = true;
        } else if (call.repeatsLeft != kRepeatForever) {
            --call.repeatsLeft;
        }
        const float since = static_cast<float>(call.sinceLast);
        call.sinceLast = 0;
        // Calls are only marked while the lists are walked, so this one outlives its own callback
        // even if that unschedules or replaces it.
        call.callback(since);
        // With no interval the wait would never grow, and the loop would not end without this
        // break.
        if (call.interval <= 0) {
            call.untilNext = 0;
            break;
        }
        // Adding to the remainder, instead of resetting it, keeps late frames from making the
        // timer drift.
        call.untilNext += call.interval;
    }
}

void Scheduler::dropCancelled() {
    // Erasing during a walk would shift the indexes and could destroy the call whose callback is
    // running; update sweeps at its end.
    if (updating_) {
        return;
    }
    for (auto* calls : {&updates_, &timers_}) {
        std::erase_if(*calls, [](const std::unique_ptr<Call>& call) { return call->cancelled; });
    }
}

void Scheduler::clear() {
    for (auto* calls : {&updates_, &timers_}) {
        for (auto& call : *calls) {
            call->cancelled = true;
        }
    }
    dropCancelled();
}
