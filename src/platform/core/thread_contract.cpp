#include "platform/core/thread_contract.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::atomic<ThreadViolationHandler> gHandler{nullptr};

}  // namespace

ThreadViolationHandler setThreadViolationHandler(ThreadViolationHandler handler) {
    return gHandler.exchange(handler);
}

void reportThreadViolation(const ThreadViolation& v) {
    if (ThreadViolationHandler handler = gHandler.load()) {
        handler(v);
        return;
    }
    // Straight to stderr, not through the log: the log may be what was called wrongly.
    std::fprintf(stderr, "error: %s:%d: %s is for %s only, and was called from another thread\n",
                 v.file, v.line, v.function, v.expected);
    std::abort();
}

}  // namespace engine
