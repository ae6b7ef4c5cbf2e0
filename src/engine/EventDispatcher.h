#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventListener.h"

class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

/// Hands events (touches, keys, the mouse, custom events) to listeners in priority order: fixed priorities
/// below 0 (lower first), then scene-graph listeners (the front-most node first, as drawn), then fixed
/// priorities 0 and up. Equal priorities keep the order of adding. Listeners of nodes outside the running
/// scene or of paused nodes are skipped, except that one which claimed a finger hears it cancelled when it
/// lifts. Listeners added during a dispatch wait for the next event; listeners
/// removed during one receive nothing more.
///
///     auto listener = EventListenerTouchOneByOne::create();
///     listener->setSwallowTouches(true);
///     listener->onTouchBegan = [this](Touch* touch, Event*) { return hitTest(touch); };
///     dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node);
    void addEventListenerWithFixedPriority(const EventListenerPtr& listener, int priority);
    /// A custom-event listener at fixed priority 1.
    std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& name,
                                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(const EventListenerPtr& listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    /// Holds the scene-graph listeners of a node (and of its descendants when recursive).
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event& event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    /// Listeners currently registered (for tests and tools).
    size_t listenerCount() const { return listeners_.size(); }

private:
    /// True, with a log line, for a listener that is already added.
    static bool refusesAgain(const EventListener& listener);
    void add(const EventListenerPtr& listener);
    void forEachListenerOf(Node* node, bool recursive, const std::function<void(EventListener&)>& action);
    void unregister(EventListener& listener);
    std::vector<EventListenerPtr> listenersInOrder(EventListener::Kind kind);
    /// Calls `call` for each active listener of the kind, front-most first, until the event is stopped.
    void callActive(EventListener::Kind kind, Event& event,
                    const std::function<void(const EventListener&)>& call);
    static bool isActive(const EventListener& listener);
    /// Numbers the nodes of the scene back to front, the order they are drawn in.
    static void numberInDrawOrder(Node& node, int& counter);
    void dispatchTouch(EventTouch& event);
    void dispatchTouchOneByOne(EventTouch& event, const std::vector<EventListenerPtr>& listeners,
                               std::vector<class Touch*>& unswallowed);
    void dispatchTouchAllAtOnce(EventTouch& event, const std::vector<class Touch*>& touches);

    std::vector<EventListenerPtr> listeners_;
    uint64_t addedCount_ = 0;
};
