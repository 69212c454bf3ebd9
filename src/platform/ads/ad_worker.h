#pragma once
// The thread an ad network does its loading and timing on, as the networks on a phone do. Work
// is posted to it from the main thread; it keeps its own timers on the ads' clock, which the main
// thread advances every frame with the real (unscaled) time, so an ad's countdown runs while the
// game is paused and a headless run at a fixed frame time sees the same timings every time.
//
// Everything a job touches on the worker side belongs to the worker; results go back to the
// main thread only through the MainThreadQueue. In the browser, which has one thread, the jobs run
// on the main thread at each tick instead.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/thread_contract.h"

namespace engine {

class AdWorker {
public:
    explicit AdWorker(std::string name);
    ~AdWorker();  // finishes the job in hand, drops the rest, joins
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Any thread: runs `job` on the worker, after the jobs posted before it.
    void post(std::function<void()> job);
    // Main thread: the ads' clock now reads `time`; timers that are due fire, in due order.
    void tick(double time);
    // Main thread: returns once every job and tick posted so far has been carried out.
    void waitIdle();

    // Worker thread only.
    double now() const {
        ENGINE_ASSERT_THREAD(onWorker(), "the ad worker's thread");
        return now_;
    }
    void after(double seconds, std::function<void()> job);
#ifdef __EMSCRIPTEN__
    bool onWorker() const {
        return busy_;
    }
#else
    bool onWorker() const {
        return std::this_thread::get_id() == thread_.get_id();
    }
#endif

private:
    void run();
    void runPosted();  // the browser's one thread carries out what was posted (ad_worker.cpp)

    std::string name_;
    ThreadOwner owner_;  // the main thread, which made the worker and ticks its clock
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    // A list taken from the front by index and cleared once used up, so it keeps its room: the
    // tick posted every frame allocates nothing.
    std::vector<std::function<void()>> inbox_;
    size_t next_ = 0;
    bool inboxEmpty() const {
        return next_ == inbox_.size();
    }
    std::function<void()> takeNext() {
        std::function<void()> job = std::move(inbox_[next_++]);
        if (next_ == inbox_.size()) {
            inbox_.clear();
            next_ = 0;
        }
        return job;
    }
    bool stopping_ = false;
    bool busy_ = false;
    // Worker-side state.
    double now_ = 0.0;
    std::multimap<double, std::function<void()>>
        timers_;          // equal times keep the order they came in
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
