#pragma once
// Steps timed sequences and delayed calls on the game clock, between update and late update.
//
// Rules that the game relies on:
// - starting a sequence runs it at once up to its first wait, except while the sequence pass is
//   running: then it first runs in the next frame's pass (no sequence ever sees a half-done pass);
// - a frame wait resumes in the next frame's pass whatever the time scale; a time wait resumes in
//   the first pass whose game time has reached its end, so it holds while the time scale is 0;
// - a sequence or delayed call whose owner component is gone is dropped, never resumed.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace engine {

// A wait is due when the clock is within this of its time: sums of frame times drift by less.
inline constexpr double kDueEpsilon = 1e-7;

class Clock;
class World;

class Scheduler {
public:
    Scheduler(World& world, const Clock& clock) : world_(world), clock_(clock) {}
    ~Scheduler();

    void start(ComponentId owner, Task task);
    void stopAll(ComponentId owner);
    void ownerGone(ComponentId owner);
    void invoke(ComponentId owner, std::string handler, double delay);

    void runSequences();
    void runDelayedCalls();

    size_t sequenceCount() const;
    size_t delayedCallCount() const { return calls_.size(); }

    // Called by the awaitables of task.h from inside a running sequence.
    void waitFrame(std::coroutine_handle<> leaf);
    void waitSeconds(std::coroutine_handle<> leaf, double duration);
    void handOff(std::coroutine_handle<> next);
    static Scheduler& running();

private:
    enum class Wait { Frame, Time };
    struct Sequence {
        ComponentId owner;
        Task::Handle root;
        std::coroutine_handle<> leaf;
        Wait wait = Wait::Frame;
        uint64_t frame = 0;            // Frame: resume in a pass of this frame or later
        double until = 0;              // Time: resume once game time reaches this
        std::coroutine_handle<> next;  // handed off to by the coroutine that just suspended
        bool dead = false;
    };
    struct DelayedCall {
        ComponentId owner;
        std::string handler;
        double due;
        uint64_t order;
    };

    void resume(Sequence& s);
    void destroyDead();

    World& world_;
    const Clock& clock_;
    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<DelayedCall> calls_;
    std::vector<DelayedCall> due_;
    uint64_t callOrder_ = 0;
    Sequence* current_ = nullptr;
    bool inPass_ = false;
};

}  // namespace engine
