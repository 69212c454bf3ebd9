#include "platform/ads/main_thread_queue.h"

#include "platform/core/ref.h"

namespace engine {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> event, ComponentId owner) {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(event), owner});
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

size_t MainThreadQueue::drain() {
    ENGINE_ASSERT_THREAD(onMainThread(), "the main thread");
    {
        std::lock_guard lock(mutex_);
        if (entries_.empty()) return 0;
        batch_.swap(entries_);
    }
    size_t ran = 0;
    for (Entry& e : batch_) {
        // Checked when the event comes up, not when it was posted: an earlier event of this
        // batch may have been the one that ended the owner's scene.
        if (e.owner && !resolveComponent(e.owner)) {
            ++skipped_;
            continue;
        }
        e.event();
        ++ran;
    }
    batch_.clear();
    return ran;
}

}  // namespace engine
