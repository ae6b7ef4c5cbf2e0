/*
 * Runs tasks on stacks of their own, so that a waiting task can leave its thread and go on later,
 * perhaps on another. start and resume switch in through enter; suspend and the end of a task
 * switch back through leave, and enter then tells its caller which of the two happened. A
 * suspended fiber comes back through its home's wake, which must arrange the resume. After a task
 * ends, the same stack can take another start.
 */
#include "Fiber.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <new>

#include "ServerLog.h"

#if defined(__SANITIZE_ADDRESS__)
#define VIALORA_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIALORA_FIBER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VIALORA_FIBER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VIALORA_FIBER_TSAN 1
#endif
#endif

#if defined(VIALORA_FIBER_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(VIALORA_FIBER_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Per thread, since a fiber may move between threads; null while the thread runs on its own stack.
thread_local Fiber* running = nullptr;

#if defined(VIALORA_FIBER_ASAN) || defined(VIALORA_FIBER_TSAN)
constexpr size_t kSanitizedFactor = 4;
#else
constexpr size_t kSanitizedFactor = 1;
#endif

size_t pageBytes() {
    static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

}  // namespace

// Pages are only taken as they are touched, so a deep stack costs address space, not memory.
const size_t Fiber::kStackBytes = 1024 * 1024 * kSanitizedFactor;

Fiber::Fiber(Home& home) : home_(home) {
    // A guard page below the stack turns an overflow into a crash at the overflow, not a
    // corruption of whatever lies below.
    mapping_ = mmap(nullptr, kStackBytes + pageBytes(), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping_ == MAP_FAILED || mprotect(mapping_, pageBytes(), PROT_NONE) != 0) {
        serverLog("cannot map a request's stack (errno %d)", errno);
        throw std::bad_alloc();
    }
    stack_ = static_cast<char*>(mapping_) + pageBytes();
    getcontext(&context_);
    context_.uc_stack.ss_sp = stack_;
    context_.uc_stack.ss_size = kStackBytes;
    // With no successor context, returning from entry would end the thread, hence the endless loop
    // there.
    context_.uc_link = nullptr;
    // makecontext passes int arguments, so the pointer travels in halves: 0x7f1234567890 becomes
    // 0x7f12 and 0x34567890, joined again in entry.
    const auto self = reinterpret_cast<uintptr_t>(this);
    makecontext(&context_, reinterpret_cast<void (*)()>(&Fiber::entry), 2, static_cast<unsigned>(self >> 32),
                static_cast<unsigned>(self & 0xffffffffu));
#if defined(VIALORA_FIBER_TSAN)
    fiberFiber_ = __tsan_create_fiber(0);
#endif
}

Fiber::~Fiber() {
#if defined(VIALORA_FIBER_TSAN)
    __tsan_destroy_fiber(fiberFiber_);
#endif
    munmap(mapping_, kStackBytes + pageBytes());
}

bool Fiber::start(std::function<void()> task) {
    // The fiber must be new or have ended its last task; a suspended one would lose the task it is
    // still running.
    task_ = std::move(task);
    ended_ = false;
    return enter();
}

bool Fiber::resume() {
    return enter();
}

Fiber* Fiber::current() {
    return running;
}

void Fiber::suspend(const std::function<void()>& parked) {
    // Only stored here: enter calls it on the thread's stack after this fiber's context is saved.
    // Called from here, it could let another thread resume a fiber that is still running.
    parked_ = &parked;
    leave();
}

void Fiber::wake(const std::vector<Fiber*>& fibers) {
    std::vector<Fiber*> sameHome;
    for (size_t i = 0; i < fibers.size();) {
        // Neighbours with one home are woken in one call, so homes A, A, B, A make three calls.
        // The home is read before its wake, as woken fibers may already be running elsewhere.
        Home& home = fibers[i]->home_;
        sameHome.clear();
        for (; i < fibers.size() && &fibers[i]->home_ == &home; ++i) {
            sameHome.push_back(fibers[i]);
        }
        home.wake(sameHome);
    }
}

void Fiber::entry(unsigned high, unsigned low) {
    auto* self = reinterpret_cast<Fiber*>((static_cast<uintptr_t>(high) << 32) | low);
#if defined(VIALORA_FIBER_ASAN)
    __sanitizer_finish_switch_fiber(nullptr, &self->callerStack_, &self->callerStackBytes_);
#endif
    for (;;) {
        // An exception must not leave entry, as there is no caller's frame on this stack to catch
        // it.
        try {
            self->task_();
        } catch (const std::exception& error) {
            serverLog("a request failed on its stack: %s", error.what());
        } catch (...) {
            serverLog("a request failed on its stack");
        }
        // Frees what the task captured before the fiber is given back for reuse.
        self->task_ = nullptr;
        self->ended_ = true;
        // Comes back when the next start enters the fiber, and the loop then runs the new task_.
        self->leave();
    }
}

bool Fiber::enter() {
    Fiber* const outer = running;
    running = this;
#if defined(VIALORA_FIBER_TSAN)
    threadFiber_ = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(fiberFiber_, 0);
#endif
#if defined(VIALORA_FIBER_ASAN)
    void* threadFakeStack = nullptr;
    __sanitizer_start_switch_fiber(&threadFakeStack, stack_, kStackBytes);
#endif
    // Returns once the fiber leaves, by suspending or by ending; caller_ is saved anew on each
    // entry, so the fiber returns to whichever thread entered it last.
    swapcontext(&caller_, &context_);
#if defined(VIALORA_FIBER_ASAN)
    __sanitizer_finish_switch_fiber(threadFakeStack, nullptr, nullptr);
#endif
    running = outer;
    // Can still be read here, because a suspended fiber is not handed on until parked runs.
    if (ended_) {
        return true;
    }
    // Once the wait is handed on, the fiber may be resumed on another thread at once: nothing
    // of it is touched after.
    const std::function<void()>* parked = parked_;
    parked_ = nullptr;
    (*parked)();
    return false;
}

void Fiber::leave() {
#if defined(VIALORA_FIBER_ASAN)
    __sanitizer_start_switch_fiber(&fakeStack_, callerStack_, callerStackBytes_);
#endif
#if defined(VIALORA_FIBER_TSAN)
    __tsan_switch_to_fiber(threadFiber_, 0);
#endif
    swapcontext(&context_, &caller_);
#if defined(VIALORA_FIBER_ASAN)
    // The fiber may have been resumed by another thread, so the caller's stack bounds are recorded
    // again for the next leave.
    __sanitizer_finish_switch_fiber(fakeStack_, &callerStack_, &callerStackBytes_);
#endif
}
