/*
 * Drives coroutine sequences and named delayed calls from the game clock. start() takes over a
 * task's frame, and resume() runs it until a coroutine suspends without naming a successor. The
 * awaitables find the scheduler through tRunning and record in current_ what the sequence waits
 * for, which runSequences() later checks. Stopping marks a sequence dead, and destroyDead() frees
 * its frame once no pass or resumed sequence can still be using it.
 */
#include "platform/core/scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

// Set only for the length of resume() and then restored: the awaitables hold no scheduler pointer
// and find theirs here.
thread_local Scheduler* tRunning = nullptr;

Scheduler::~Scheduler() {
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
}

Scheduler& Scheduler::running() {
    if (!tRunning) throw std::logic_error("a wait was awaited outside a timed sequence");
    return *tRunning;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    Scheduler::running().waitFrame(h);
}
void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    Scheduler::running().waitSeconds(h, duration);
}

void handOff(std::coroutine_handle<> next) noexcept {
    Scheduler::running().handOff(next);
}

void Scheduler::handOff(std::coroutine_handle<> next) {
    current_->next = next;
}

void Scheduler::waitFrame(std::coroutine_handle<> leaf) {
    current_->leaf = leaf;
    current_->wait = Wait::Frame;
    current_->frame = clock_.frameCount() + 1;
}

void Scheduler::waitSeconds(std::coroutine_handle<> leaf, double duration) {
    current_->leaf = leaf;
    current_->wait = Wait::Time;
    current_->until = clock_.time() + duration;
    // Even a zero wait gives up the rest of this frame.
    current_->frame = clock_.frameCount() + 1;
}

void Scheduler::start(ComponentId owner, Task task) {
    if (!task.valid()) return;
    auto s = std::make_unique<Sequence>();
    s->owner = owner;
    s->root = task.release();
    s->leaf = s->root;
    // The record lives on the heap, so this reference survives the move and any growth of
    // sequences_ while the task starts others.
    Sequence& seq = *s;
    sequences_.push_back(std::move(s));
    if (inPass_) {
        seq.wait = Wait::Frame;
        seq.frame = clock_.frameCount() + 1;
        return;
    }
    resume(seq);
}

void Scheduler::resume(Sequence& s) {
    Sequence* outerCurrent = current_;
    Scheduler* outerRunning = tRunning;
    current_ = &s;
    tRunning = this;
    // Nested sequences hand over to each other through s.next (see handOff in task.h).
    for (std::coroutine_handle<> h = s.leaf; h; h = std::exchange(s.next, {})) h.resume();
    current_ = outerCurrent;
    tRunning = outerRunning;
    // A nested task's exception is rethrown in the coroutine that awaited it, so the root's
    // promise is the only one to look at.
    if (s.root.done()) {
        if (std::exception_ptr e = s.root.promise().exception) {
            std::string owner = "a sequence";
            if (Component* c = world_.component(s.owner))
                owner = "a sequence of " + c->type().name + " on '" + c->object().path() + "'";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                Log::error(owner + " failed: " + ex.what());
            } catch (...) {
                Log::error(owner + " failed");
            }
        }
        s.dead = true;
    }
}

void Scheduler::stopAll(ComponentId owner) {
    for (auto& s : sequences_)
        if (s->owner == owner) s->dead = true;
    // A frame must not be destroyed while it is on the call stack, so inside a pass or a resumed
    // sequence the dead entry stays for a later destroyDead().
    if (!inPass_ && !current_) destroyDead();
}

void Scheduler::ownerGone(ComponentId owner) {
    stopAll(owner);
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.owner == owner; });
}

void Scheduler::destroyDead() {
    std::erase_if(sequences_, [](const std::unique_ptr<Sequence>& s) {
        if (!s->dead) return false;
        s->root.destroy();
        return true;
    });
}

void Scheduler::runSequences() {
    inPass_ = true;
    const uint64_t frame = clock_.frameCount();
    const double now = clock_.time();
    // Sequences started during the pass are appended and wait for the next frame.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence& s = *sequences_[i];
        if (s.dead) continue;
        if (!world_.component(s.owner)) {
            s.dead = true;
            continue;
        }
        // For example, seconds(0.5) awaited at time 2.0 in frame 10 stores until 2.5 and frame 11:
        // it is due in the first pass from frame 11 on whose time has reached 2.5, give or take
        // the tolerance.
        const bool due =
            s.frame <= frame && (s.wait == Wait::Frame || s.until <= now + kDueEpsilon);
        if (due) resume(s);
    }
    inPass_ = false;
    destroyDead();
}

size_t Scheduler::sequenceCount() const {
    return std::count_if(sequences_.begin(), sequences_.end(),
                         [](const auto& s) { return !s->dead; });
}

void Scheduler::invoke(ComponentId owner, std::string handler, double delay) {
    calls_.push_back(
        {owner, std::move(handler), clock_.time() + std::max(0.0, delay), callOrder_++});
}

void Scheduler::runDelayedCalls() {
    const double now = clock_.time();
    // Kept between passes: a component that schedules a call every frame costs no allocation.
    std::vector<DelayedCall>& due = due_;
    due.clear();
    // Due calls leave calls_ before any handler runs, so a handler may call invoke(); what it adds
    // waits for the next run, even with no delay.
    std::erase_if(calls_, [&](const DelayedCall& c) {
        if (c.due > now + kDueEpsilon) return false;
        due.push_back(c);
        return true;
    });
    // Orders are unique, so a plain sort is as stable as stable_sort, without its buffer.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    for (const DelayedCall& call : due) {
        // ownerGone() clears calls_ but not due_, so an owner removed by an earlier handler is
        // caught by this lookup.
        Component* c = world_.component(call.owner);
        if (!c) continue;
        // callHandler() also returns false for an argument that does not fit, but logs that
        // itself, so only a missing handler is reported here.
        if (!callHandler(*c, call.handler))
            if (!c->type().findHandler(call.handler))
                Log::warning("delayed call: " + c->type().name + " has no handler '" +
                             call.handler + "'");
    }
}

}  // namespace engine
