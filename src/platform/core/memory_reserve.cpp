#include "platform/core/memory_reserve.h"

#include <atomic>

namespace engine {
namespace {
std::unique_ptr<char[]>& reserve() {
    static std::unique_ptr<char[]> bytes;
    return bytes;
}
std::atomic<bool> spent{false};
}  // namespace

MemoryReserve::MemoryReserve(size_t bytes) {
    // Not touched: under an address-space cap (a browser's heap, ulimit) what counts is what is
    // allocated, and a build that runs out gets these bytes back either way.
    reserve().reset(new char[bytes]);
    spent = false;
    previous_ = std::set_new_handler(&MemoryReserve::onFailedAllocation);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(previous_);
    reserve().reset();
}

bool MemoryReserve::exhausted() {
    return spent;
}

void MemoryReserve::onFailedAllocation() {
    // Called by operator new when it finds no memory: the first time the reserve goes and new
    // tries again; after that there is nothing left to give, and new throws bad_alloc.
    if (reserve()) {
        reserve().reset();
        spent = true;
        return;
    }
    std::set_new_handler(nullptr);
}

}  // namespace engine
