/*
 * Keeps all listeners in one list and, for each event, builds a sorted copy of those of the
 * matching kind to call in turn. Handlers can therefore add or remove listeners while a dispatch
 * runs: the copy keeps the objects alive, and the registered flag, tested again just before a
 * call, silences the removed ones. Touches pass through two stages, first the one-by-one
 * listeners, which may claim and swallow single fingers, then the all-at-once listeners with the
 * fingers left over. Dispatch is synchronous, so handlers have finished when dispatchEvent
 * returns.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <tuple>

#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerMouse.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventMouse.h"
#include "engine/EventTouch.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "platform/Log.h"

void EventDispatcher::addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node) {
    // The weak pointer is expired for a node that no shared_ptr owns yet, which includes a node
    // still inside its constructor, so listeners have to be added after construction.
    if (!listener || node == nullptr || node->weak_from_this().expired()) {
        Log::print("addEventListenerWithSceneGraphPriority: no listener or no node made with create()");
        return;
    }
    if (refusesAgain(*listener)) {
        return;
    }
    listener->sceneGraph_ = true;
    listener->node_ = node->weak_from_this();
    // The raw pointer is only compared, never followed. It lets forEachListenerOf match a node
    // without locking the weak pointer, even when that has already expired during the node's
    // destruction.
    listener->owner_ = node;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const EventListenerPtr& listener, int priority) {
    if (!listener || refusesAgain(*listener)) {
        return;
    }
    listener->sceneGraph_ = false;
    listener->fixedPriority_ = priority;
    add(listener);
}

bool EventDispatcher::refusesAgain(const EventListener& listener) {
    // Checked before the caller sets the listener's node and priority, which a refused listener keeps.
    if (listener.registered_) {
        Log::print("EventDispatcher: the listener was already added");
        return true;
    }
    return false;
}

// Clearing the paused flag lets a listener that was removed while paused come back active. Adding
// it again also gives it a new, higher number, so it goes behind others of equal priority.
void EventDispatcher::add(const EventListenerPtr& listener) {
    listener->registered_ = true;
    listener->paused_ = false;
    listener->orderOfAdding_ = ++addedCount_;
    listeners_.push_back(listener);
}

std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(
    const std::string& name, std::function<void(EventCustom*)> callback) {
    auto listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Only clears the flag. Callers take the listener out of the list themselves, while a dispatch
// already under way sees the flag in its own copy and skips the listener.
void EventDispatcher::unregister(EventListener& listener) {
    listener.registered_ = false;
}

void EventDispatcher::removeEventListener(const EventListenerPtr& listener) {
    if (listener) {
        unregister(*listener);
        std::erase(listeners_, listener);
    }
}

// Walks the live list, so the action may change a listener's flags but must not add or remove
// listeners. Fixed-priority listeners are passed over even if they once belonged to the node. The
// whole list is scanned again for each descendant.
void EventDispatcher::forEachListenerOf(Node* node, bool recursive,
                                        const std::function<void(EventListener&)>& action) {
    if (node == nullptr) {
        return;
    }
    for (const auto& listener : listeners_) {
        if (listener->sceneGraph_ && listener->owner_ == node) {
            action(*listener);
        }
    }
    if (recursive) {
        for (const auto& child : node->getChildren()) {
            forEachListenerOf(child.get(), true, action);
        }
    }
}

// Works in two passes, marking first and erasing after, because erasing inside forEachListenerOf
// would break its loop.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [this](EventListener& listener) { unregister(listener); });
    std::erase_if(listeners_, [](const EventListenerPtr& listener) { return !listener->registered_; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    std::erase_if(listeners_, [&](const EventListenerPtr& listener) {
        // The kind is tested before the cast, since only a Custom listener has an event name.
        if (listener->kind_ != EventListener::Kind::Custom ||
            static_cast<const EventListenerCustom&>(*listener).getEventName() != name) {
            return false;
        }
        listener->registered_ = false;
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    // The flags are cleared before the list, because a running dispatch may still hold these
    // listeners in its copy.
    for (const auto& listener : listeners_) {
        unregister(*listener);
    }
    listeners_.clear();
}

// Affects just the listeners registered at this moment. One added to the node later starts
// unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventListener& listener) { listener.paused_ = true; });
}

// Pauses are not counted, so one resume undoes several pauses. The listener still stays silent
// while its node is itself paused.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventListener& listener) { listener.paused_ = false; });
}

// Tested right before each handler call rather than when the list is built, because an earlier
// handler may have paused, disabled or removed this listener. Fixed-priority listeners need no
// node and skip the node checks.
bool EventDispatcher::isActive(const EventListener& listener) {
    if (!listener.registered_ || !listener.enabled_ || listener.paused_) {
        return false;
    }
    if (!listener.sceneGraph_) {
        return true;
    }
    const std::shared_ptr<Node> node = listener.node_.lock();
    return node && node->isRunning() && !node->isPaused();
}

// The first loop stops at the first child with z of 0 or more, so it relies on the children being
// sorted by z. For children at z -1, 0 and 2 the numbers are 0 for the first, 1 for the node
// itself, then 2 and 3. The counter is shared by reference through the whole recursion.
void EventDispatcher::numberInDrawOrder(Node& node, int& counter) {
    const auto& children = node.getChildren();
    size_t index = 0;
    for (; index < children.size() && children[index]->getLocalZOrder() < 0; ++index) {
        numberInDrawOrder(*children[index], counter);
    }
    node.sceneGraphOrder_ = counter++;
    for (; index < children.size(); ++index) {
        numberInDrawOrder(*children[index], counter);
    }
}

std::vector<EventListenerPtr> EventDispatcher::listenersInOrder(EventListener::Kind kind) {
    // Listeners whose node has gone are dropped here rather than by the node's destructor.
    std::erase_if(listeners_, [](const EventListenerPtr& listener) {
        // An empty weak pointer counts as expired too, so the sceneGraph_ test keeps
        // fixed-priority listeners from being dropped here. Clearing the flag allows the listener
        // to be added again to another node.
        if (listener->sceneGraph_ && listener->node_.expired()) {
            listener->registered_ = false;
            return true;
        }
        return false;
    });
    std::vector<EventListenerPtr> chosen;
    bool anySceneGraph = false;
    for (const auto& listener : listeners_) {
        if (listener->kind_ == kind) {
            chosen.push_back(listener);
            anySceneGraph = anySceneGraph || listener->sceneGraph_;
        }
    }
    // The tree may have changed since the last event, so the numbers are made afresh, but only
    // when a chosen listener needs them.
    if (anySceneGraph) {
        if (Scene* scene = Director::instance().getRunningScene()) {
            int counter = 0;
            numberInDrawOrder(*scene, counter);
        }
    }
    using Rank = std::tuple<int, int, uint64_t>;
    std::vector<std::pair<Rank, EventListenerPtr>> ranked;
    ranked.reserve(chosen.size());
    for (auto& listener : chosen) {
        // Ranks compare by group, then by value within the group, then by order of adding. Fixed
        // priority -5 gives {0, -5, n}, and fixed priority 0 gives {2, 0, n}, with scene-graph
        // listeners in group 1 between them.
        Rank rank{listener->fixedPriority_ < 0 ? 0 : 2, listener->fixedPriority_, listener->orderOfAdding_};
        if (listener->sceneGraph_) {
            const auto node = listener->node_.lock();
            // The draw number is negated because a higher number is drawn later and so lies in
            // front: node 7 ranks as -7 and comes before node 3 at -3.
            rank = {1, node ? -node->sceneGraphOrder_ : 0, listener->orderOfAdding_};
        }
        ranked.emplace_back(rank, std::move(listener));
    }
    // std::sort may reorder equal elements, but the adding number differs for each listener, so no
    // two ranks are equal and the result is fixed.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    // The pointers in chosen were moved out above and are now null, so it is emptied before being
    // refilled.
    chosen.clear();
    for (auto& entry : ranked) {
        chosen.push_back(std::move(entry.second));
    }
    return chosen;
}

// The type decides the cast, so an event must carry the type that matches its class.
void EventDispatcher::dispatchEvent(Event& event) {
    switch (event.getType()) {
        case Event::Type::Touch:
            dispatchTouch(static_cast<EventTouch&>(event));
            return;
        case Event::Type::Keyboard: {
            const auto& keyEvent = static_cast<EventKeyboard&>(event);
            callActive(EventListener::Kind::Keyboard, event, [&](const EventListener& listener) {
                const auto& keyboard = static_cast<const EventListenerKeyboard&>(listener);
                const auto& handler = keyEvent.isPressed() ? keyboard.onKeyPressed : keyboard.onKeyReleased;
                if (handler) {
                    handler(keyEvent.getKeyCode(), &event);
                }
            });
            return;
        }
        case Event::Type::Mouse: {
            auto& mouseEvent = static_cast<EventMouse&>(event);
            // Scroll goes to onMouseScroll; whatever is not Scroll goes to onMouseMove.
            const bool scroll = mouseEvent.getMouseEventType() == EventMouse::MouseEventType::Scroll;
            callActive(EventListener::Kind::Mouse, event, [&](const EventListener& listener) {
                const auto& mouse = static_cast<const EventListenerMouse&>(listener);
                const auto& handler = scroll ? mouse.onMouseScroll : mouse.onMouseMove;
                if (handler) {
                    handler(&mouseEvent);
                }
            });
            return;
        }
        case Event::Type::Custom: {
            auto& customEvent = static_cast<EventCustom&>(event);
            callActive(EventListener::Kind::Custom, event, [&](const EventListener& listener) {
                const auto& custom = static_cast<const EventListenerCustom&>(listener);
                // The sorted list holds custom listeners of every name, so the name is matched
                // here, one listener at a time.
                if (custom.getEventName() == customEvent.getEventName()) {
                    custom.invoke(&customEvent);
                }
            });
            return;
        }
    }
}

void EventDispatcher::callActive(EventListener::Kind kind, Event& event,
                                 const std::function<void(const EventListener&)>& call) {
    for (const auto& listener : listenersInOrder(kind)) {
        // Tested before each listener, so an event that arrives already stopped reaches nobody.
        if (event.isStopped()) {
            return;
        }
        if (isActive(*listener)) {
            event.setCurrentTarget(listener->getNode().get());
            call(*listener);
        }
    }
}

// The event lives on the stack, so handlers must not keep its pointer, and userData has to stay
// valid until this returns.
void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouch(EventTouch& event) {
    std::vector<Touch*> unswallowed = event.getTouches();
    // This list is kept to the end of the function, so claims are also cleared on listeners that a
    // handler removed along the way.
    const auto oneByOne = listenersInOrder(EventListener::Kind::TouchOneByOne);
    dispatchTouchOneByOne(event, oneByOne, unswallowed);
    if (!unswallowed.empty() && !event.isStopped()) {
        dispatchTouchAllAtOnce(event, unswallowed);
    }
    // A finger that is up is forgotten by every listener that claimed it, paused or not (the inactive
    // ones were told it was cancelled).
    const auto phase = event.getPhase();
    // Claims are dropped only after both stages, since the one-by-one stage needs them to find who
    // receives the lift. This runs even if the event was stopped. Only the fingers in this event
    // are forgotten; others still down keep their claims.
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        for (const Touch* touch : event.getTouches()) {
            for (const auto& listener : oneByOne) {
                std::erase(static_cast<EventListenerTouchOneByOne&>(*listener).claimedTouches_,
                           touch->getSerial());
            }
        }
    }
}

// Each finger goes through the listeners front to back before the next finger starts. Swallowed
// fingers are taken out of unswallowed, which the caller then hands to the second stage. Stopping
// the event ends the pass for the remaining fingers as well.
void EventDispatcher::dispatchTouchOneByOne(EventTouch& event, const std::vector<EventListenerPtr>& listeners,
                                            std::vector<Touch*>& unswallowed) {
    const auto phase = event.getPhase();
    const bool lifts = phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled;
    for (Touch* touch : event.getTouches()) {
        for (const auto& each : listeners) {
            if (event.isStopped()) {
                return;
            }
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*each);
            auto& claimed = listener.claimedTouches_;
            const bool claimedThis =
                std::find(claimed.begin(), claimed.end(), touch->getSerial()) != claimed.end();
            if (!isActive(listener)) {
                // A listener that took this finger and is paused, disabled or off the scene as it
                // lifts still has to let go of it, or it would wait for that finger for ever.
                if (claimedThis && listener.registered_ && lifts && listener.onTouchCancelled) {
                    event.setCurrentTarget(listener.getNode().get());
                    listener.onTouchCancelled(touch, &event);
                }
                continue;
            }
            event.setCurrentTarget(listener.getNode().get());
            bool swallowed = false;
            if (phase == EventTouch::Phase::Began) {
                // A listener without onTouchBegan claims nothing, and so never hears the later
                // phases of that finger.
                const bool claims = listener.onTouchBegan && listener.onTouchBegan(touch, &event);
                // The handler may have removed its own listener. Recording no claim then keeps a
                // stale finger from being there if the listener is added again, though the touch
                // is still swallowed below.
                if (claims && listener.registered_) {
                    claimed.push_back(touch->getSerial());
                }
                swallowed = claims && listener.isSwallowTouches();
            } else if (claimedThis) {
                const auto& handler = phase == EventTouch::Phase::Moved   ? listener.onTouchMoved
                                      : phase == EventTouch::Phase::Ended ? listener.onTouchEnded
                                                                          : listener.onTouchCancelled;
                if (handler) {
                    handler(touch, &event);
                }
                // A claimed finger is swallowed in later phases too, even without a handler for
                // the phase. The setting is read after the call, so a change made by the handler
                // counts at once.
                swallowed = listener.isSwallowTouches();
            }
            if (swallowed) {
                std::erase(unswallowed, touch);
                // Ends the search for this finger only. If a listener swallows finger 0 of two,
                // finger 1 still starts from the front-most listener, and the second stage
                // receives finger 1 alone if nobody swallows it.
                break;
            }
        }
    }
}

// Each listener gets all the remaining fingers in one call. There are no claims here, so a
// listener can receive a move or lift for a finger whose start it never saw.
void EventDispatcher::dispatchTouchAllAtOnce(EventTouch& event, const std::vector<Touch*>& touches) {
    for (const auto& each : listenersInOrder(EventListener::Kind::TouchAllAtOnce)) {
        if (event.isStopped()) {
            return;
        }
        if (!isActive(*each)) {
            continue;
        }
        const auto& listener = static_cast<const EventListenerTouchAllAtOnce&>(*each);
        const auto& handler = event.getPhase() == EventTouch::Phase::Began   ? listener.onTouchesBegan
                              : event.getPhase() == EventTouch::Phase::Moved ? listener.onTouchesMoved
                              : event.getPhase() == EventTouch::Phase::Ended ? listener.onTouchesEnded
                                                                             : listener.onTouchesCancelled;
        event.setCurrentTarget(each->getNode().get());
        if (handler) {
            handler(touches, &event);
        }
    }
}
