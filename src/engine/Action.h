#pragma once

#include <memory>

class Node;

/// Something a node does over time. The action manager steps it with each frame's time; a step
/// uses what it needs and hands back what is left once the action has finished, so the next step
/// of a chain starts on time. An action runs on one node at a time; make one per node.
class Action {
public:
    static constexpr int kNoTag = -1;

    virtual ~Action() = default;

    /// Advances by `dt` seconds; answers the time left over after finishing (0 while running).
    virtual float step(Node& target, float dt) = 0;

    bool isDone() const { return done_; }
    /// Ends the action where it is; it is not stepped again and fires no more callbacks.
    virtual void stop() { done_ = true; }
    /// Back to how it was before its first step, parts included, so that running a finished or
    /// stopped action again plays it from the start. The action manager calls it on every run.
    virtual void restart() { done_ = false; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    void markDone() { done_ = true; }

private:
    bool done_ = false;
    int tag_ = kNoTag;
};

using ActionPtr = std::shared_ptr<Action>;
