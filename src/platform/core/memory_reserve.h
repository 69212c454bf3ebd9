#pragma once
// Room kept back while something of unbounded size is built from a file (a scene and its
// prefabs): the first allocation that fails gives the reserve back and lets the build know, so it
// can stop with an error while there is memory left to unwind with. Without it the failure comes
// as a bad_alloc with nothing free, and the destructors that unwinding runs (a JSON tree's among
// them, which allocates as it tears down) end the program in std::terminate.
//
// One at a time, on one thread; the handler it installs is the process's while it lives.
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

class MemoryReserve {
public:
    explicit MemoryReserve(size_t bytes);
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // True once an allocation has failed and the reserve was given back.
    static bool exhausted();

private:
    static void onFailedAllocation();
    std::new_handler previous_;
};

}  // namespace engine
