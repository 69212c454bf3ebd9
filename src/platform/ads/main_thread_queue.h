#pragma once
// The one way an ad network's worker thread reaches the game: it posts an event here, and the
// engine runs every posted event on the main thread at one fixed point of the frame (after
// input, before starts and updates; docs/frame-order.md). Nothing the game sees is ever touched
// from a worker thread.
//
// An event may name the component it is for; when that component (or its scene) is gone by the
// time the event runs, the event is skipped rather than run on a dead object.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/thread_contract.h"

namespace engine {

class MainThreadQueue {
public:
    // The thread that makes the queue is the main thread.
    MainThreadQueue();

    // Any thread. `owner` empty: the event runs whatever happened to the scene.
    void post(std::function<void()> event, ComponentId owner = {});

    // Main thread only: runs the events posted so far, in the order they were posted. Events that
    // an event posts run in the next drain, so one drain always ends. Returns how many ran.
    size_t drain();

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    std::thread::id mainThread() const { return mainThread_; }
    size_t skipped() const { return skipped_; }  // events whose owner was gone when they came up
    size_t pending() const;

private:
    struct Entry {
        std::function<void()> event;
        ComponentId owner;
    };
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    // Two lists traded at each drain and cleared, not freed: a frame with nothing to run
    // allocates nothing.
    std::vector<Entry> entries_;
    std::vector<Entry> batch_;
    size_t skipped_ = 0;
};

}  // namespace engine
