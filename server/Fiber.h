#pragma once

#include <ucontext.h>

#include <cstddef>
#include <functional>
#include <vector>

/// A task run on a stack of its own, which can step aside while it waits (for a commit) and let
/// its thread go on with other work; it is resumed later, on any thread, where it left off. A
/// fiber runs one task after another: it is kept and reused, its stack with it.
///
///     Fiber fiber(home);
///     if (!fiber.start([] { ... Fiber::current()->suspend([&] { queue(); }); ... })) { /* suspended */ }
///     // later, once home.wake({&fiber}) was called, on some thread:
///     fiber.resume();
class Fiber {
public:
    /// Takes the fibers whose wait is over and resumes each, on some thread, soon.
    class Home {
    public:
        virtual void wake(const std::vector<Fiber*>& fibers) = 0;

    protected:
        ~Home() = default;
    };

    /// Room for the library's request processing: measured, some 20 KiB for an upload, and
    /// 560 bytes more per character of the path, which the routes' regular expressions recurse
    /// over (the server refuses paths over 1 KiB); more under a sanitizer, whose frames are larger.
    static const size_t kStackBytes;

    explicit Fiber(Home& home);
    ~Fiber();

    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    /// Runs `task` on the fiber until it ends (true) or suspends (false). Only on a fiber whose
    /// last task ended.
    bool start(std::function<void()> task);
    /// Goes on with a suspended task, after its home was told to wake it; as start().
    bool resume();

    /// The fiber running on this thread, or null on a thread's own stack.
    static Fiber* current();
    /// On the fiber: steps back to the thread that ran it, which then calls `parked`. That is
    /// where the task's wait is handed on (whoever ends it calls wake()), so it cannot end before
    /// the fiber is off its stack. Returns once resumed, maybe on another thread.
    void suspend(const std::function<void()>& parked);
    /// Hands fibers whose wait is over to their homes, each home once with all of its fibers.
    static void wake(const std::vector<Fiber*>& fibers);

private:
    static void entry(unsigned high, unsigned low);
    bool enter();
    void leave();

    Home& home_;
    void* mapping_ = nullptr;  // the stack, a guard page below it
    void* stack_ = nullptr;
    ucontext_t context_{};
    ucontext_t caller_{};
    std::function<void()> task_;
    const std::function<void()>* parked_ = nullptr;
    bool ended_ = false;
    // Sanitizers' view of the switches: the caller's stack, and the stack-use-after-return
    // frames of whichever side is off its stack.
    const void* callerStack_ = nullptr;
    size_t callerStackBytes_ = 0;
    void* fakeStack_ = nullptr;
    void* threadFiber_ = nullptr;
    void* fiberFiber_ = nullptr;
};
