#include "platform/ads/ad_worker.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// A web page has one thread: the worker's jobs run on it, in order, when the main thread ticks the
// ads' clock or waits for the worker, never inside the call that posts them. Results still go back
// through the MainThreadQueue, so the networks behave as with a thread of their own.
AdWorker::AdWorker(std::string name) : name_(std::move(name)) {}

AdWorker::~AdWorker() {
    stopping_ = true;
    inbox_.clear();
    next_ = 0;
}

void AdWorker::post(std::function<void()> job) {
    if (!stopping_) inbox_.push_back(std::move(job));
}

void AdWorker::runPosted() {
    if (busy_) return;  // a job that waits for the worker is already on it
    busy_ = true;
    while (!inboxEmpty() && !stopping_) {
        auto job = takeNext();
        job();
    }
    busy_ = false;
}

void AdWorker::waitIdle() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    runPosted();
}
#else
AdWorker::AdWorker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        inbox_.clear();
        next_ = 0;
    }
    wake_.notify_all();
    thread_.join();
}

void AdWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        inbox_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void AdWorker::waitIdle() {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (inboxEmpty() && !busy_) || stopping_; });
}

void AdWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !inboxEmpty(); });
        if (stopping_) break;
        auto job = takeNext();
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (inboxEmpty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

#endif

void AdWorker::tick(double time) {
    ENGINE_ASSERT_THREAD(owner_.current(), "the main thread");
    post([this, time] {
        const double target = time > now_ ? time : now_;
        // Each timer runs at its own due time, so what it starts is timed from then; a timer it
        // sets that is already due fires in this same tick, in its turn.
        while (!timers_.empty() && timers_.begin()->first <= target + 1e-9) {
            if (timers_.begin()->first > now_) now_ = timers_.begin()->first;
            auto job = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
            job();
        }
        now_ = target;
    });
#ifdef __EMSCRIPTEN__
    runPosted();
#endif
}

void AdWorker::after(double seconds, std::function<void()> job) {
    ENGINE_ASSERT_THREAD(onWorker(), "the ad worker's thread");
    timers_.emplace(now_ + (seconds > 0 ? seconds : 0.0), std::move(job));
}

}  // namespace engine
