#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Geometry.h"

class EventDispatcher;
class Touch;

/// Turns the host's finger reports into touch events: it keeps each finger that is down, with
/// where it started and where it was last, and dispatches began/moved/ended/cancelled. Points are
/// in window coordinates with y up. Reports for fingers that are not down (or already down) are ignored.
class TouchInput {
public:
    using FingerPoints = std::vector<std::pair<int, Vec2>>;

    explicit TouchInput(EventDispatcher& dispatcher);
    ~TouchInput();

    void touchesBegan(const FingerPoints& fingers);
    void touchesMoved(const FingerPoints& fingers);
    void touchesEnded(const FingerPoints& fingers);
    void touchesCancelled(const FingerPoints& fingers);
    /// Cancels every finger that is down (the window lost focus, the director was reset).
    void cancelAll();

    size_t fingersDown() const { return fingers_.size(); }

private:
    enum class Lift { Ended, Cancelled };
    void lift(const FingerPoints& fingers, Lift how);

    EventDispatcher& dispatcher_;
    std::map<int, std::unique_ptr<Touch>> fingers_;
    uint64_t nextSerial_ = 1;
};
