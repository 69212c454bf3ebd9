#pragma once
// Timed sequences: lazy, move-only C++20 coroutine tasks. A component starts one with
// startSequence(); the scheduler owns it from then on and resumes it on the game clock.
//
//   Task SpawnEnemies(float t) {
//       co_await seconds(t);      // game time: holds while the time scale is 0
//       co_await nextFrame();     // one frame: continues while the time scale is 0
//       co_await otherTask();     // a nested sequence runs to its end first
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// Makes `next` the coroutine that the running sequence continues with once the current one has
// suspended. The scheduler resumes it from its own loop (a trampoline) rather than the suspending
// coroutine transferring to it directly: a direct transfer needs guaranteed tail calls, which
// WebAssembly has only in recent browsers.
void handOff(std::coroutine_handle<> next) noexcept;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // A finished nested sequence hands back to the one that awaited it.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (h.promise().continuation) handOff(h.promise().continuation);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting sequence; its waits are the sequence's waits.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() noexcept { return !child || child.done(); }
            void await_suspend(std::coroutine_handle<> parent) noexcept {
                child.promise().continuation = parent;
                handOff(child);
            }
            void await_resume() {
                if (child && child.promise().exception)
                    std::rethrow_exception(child.promise().exception);
            }
        };
        return Awaiter{handle_};
    }

private:
    Handle handle_;
};

// Wait until the next frame's sequence pass (runs while the time scale is 0).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Wait until this many seconds of game time have passed (holds while the time scale is 0).
struct WaitSeconds {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() {
    return {};
}
inline WaitSeconds seconds(double s) {
    return {s};
}

}  // namespace engine
