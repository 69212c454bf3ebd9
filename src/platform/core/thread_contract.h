#pragma once
// Thread contracts. The world, the store, the scene loader and the main-thread queue's drain
// belong to the main thread; an ad network's books belong to its worker. A function for one
// thread says so at its entry:
//
//     ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
//
// In debug and sanitizer builds a call from any other thread is reported where it happens (by
// default a line on stderr naming the function and the thread it is for, then abort, so the
// stack shows the caller); a release build compiles the check away.
//
// A data race found this way is found at its first call, on any machine, without a thread
// sanitizer and without the race having to strike.
#include <thread>

#include "platform/core/sanitizers.h"

namespace engine {

struct ThreadViolation {
    const char* expected;  // the thread the function is for: "the main thread"
    const char* function;
    const char* file;
    int line;
};

using ThreadViolationHandler = void (*)(const ThreadViolation&);
// Replaces what a violation does and returns the handler before (null: the default, which prints
// and aborts). Tests record violations instead of dying of them.
ThreadViolationHandler setThreadViolationHandler(ThreadViolationHandler handler);
void reportThreadViolation(const ThreadViolation& violation);

// The thread an object belongs to: the one that made it.
class ThreadOwner {
public:
    ThreadOwner() : id_(std::this_thread::get_id()) {}
    bool current() const { return std::this_thread::get_id() == id_; }
    std::thread::id id() const { return id_; }

private:
    std::thread::id id_;
};

}  // namespace engine

#if ENGINE_SANITIZED || !defined(NDEBUG)
#define ENGINE_THREAD_CHECKS 1
#else
#define ENGINE_THREAD_CHECKS 0
#endif

#if ENGINE_THREAD_CHECKS
#define ENGINE_ASSERT_THREAD(onIt, expected)                                                    \
    do {                                                                                        \
        if (!(onIt)) ::engine::reportThreadViolation({expected, __func__, __FILE__, __LINE__}); \
    } while (0)
#else
#define ENGINE_ASSERT_THREAD(onIt, expected) \
    do {                                     \
    } while (0)
#endif
