#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Node;

/// Per-frame updates and timed calls of nodes. Each frame first calls the per-frame updates, in the
/// order they were scheduled, then the timed calls. Calls are tied to their node weakly: a node
/// that goes away takes its calls with it, and a paused or not-running node's calls wait (their
/// time does not run). Calls scheduled during an update start in the next frame.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = ~0u;

    /// Calls `node.update(dt)` every frame.
    void scheduleUpdate(Node& node);
    void unscheduleUpdate(Node& node);
    /// Calls `callback` every `interval` seconds (every frame when 0), `repeat` + 1 times, the first
    /// time after `delay` (or after `interval` when there is no delay). A long frame catches up on
    /// the calls it covers. A key already scheduled for the node is replaced.
    void schedule(std::function<void(float)> callback, Node& node, const std::string& key, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node& node, const std::string& key);
    bool isScheduled(const Node& node, const std::string& key) const;
    void unscheduleAllForTarget(Node& node);

    void update(float dt);
    /// Forgets every call (the director's reset).
    void clear();

private:
    struct Call {
        std::weak_ptr<Node> node;
        const Node* owner = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double untilNext = 0;
        double sinceLast = 0;
        unsigned repeatsLeft = 0;
        uint64_t firstPass = 0;
        bool cancelled = false;
    };

    void add(std::vector<std::unique_ptr<Call>>& calls, std::unique_ptr<Call> call);
    void runUpdate(Call& call, float dt);
    void runTimer(Call& call, float dt);
    void dropCancelled();
    Call* find(const std::vector<std::unique_ptr<Call>>& calls, const Node& node,
               const std::string& key) const;

    std::vector<std::unique_ptr<Call>> updates_;
    std::vector<std::unique_ptr<Call>> timers_;
    uint64_t pass_ = 0;
    bool updating_ = false;
};
