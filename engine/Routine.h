#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/RecycledBlocks.h"

namespace engine {

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Routine };

// A stepwise routine: a coroutine owned by a component and resumed by the frame loop.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;            // Seconds: game time at which the wait is over
        int64_t waitingSinceFrame = 0;  // frame in which the routine suspended
        std::function<bool()> until;    // Until: the condition
        uint64_t awaitedRoutine = 0;    // Routine: id of the routine awaited

        // A routine's frame takes the memory of an ended one of its size: starting one again (an
        // animation event's, every few seconds at rest) does not ask the heap.
        static void* operator new(std::size_t size) { return RecycledBlocks::TakeBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RecycledBlocks::GiveBlock(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Marks the suspending routine with a wait; the scheduler reads it after the resume returns.
void MarkWait(Routine::Handle handle, WaitKind kind);

// co_await NextFrame{}: resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { MarkWait(h, WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes after drawing, in this frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { MarkWait(h, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// co_await Seconds{s}: resumes in the first frame in which at least s game seconds have passed.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// co_await Until{pred}: resumes in the first routine phase in which pred() holds.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().until = std::move(predicate);
        MarkWait(h, WaitKind::Until);
    }
    void await_resume() const noexcept {}
};

// A started routine; co_await it to wait until it has finished.
struct RoutineHandle {
    uint64_t id = 0;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const {
        h.promise().awaitedRoutine = id;
        MarkWait(h, WaitKind::Routine);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
