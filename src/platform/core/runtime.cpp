#include "platform/core/runtime.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
// The innermost open scope of this thread; each scope links to the one it opened inside.
thread_local Runtime::Scope* tInnermost = nullptr;
}  // namespace

Runtime::Runtime(uint64_t seed) : random_(seed) {
    world_.setScheduler(&scheduler_);
    world_.setClock(&clock_);
    world_.setRuntime(this);
}

Runtime::~Runtime() {
    // Scenes go first, while the scheduler they report to still exists; their destroyed hooks
    // resolve their handles in this runtime.
    Scope self(*this);
    while (!world_.scenes().empty()) world_.destroyScene(*world_.scenes().back());
}

void Runtime::step(double unscaledDelta, FrameHooks* hooks) {
    FrameHooks none;
    FrameHooks& h = hooks ? *hooks : none;
    clock_.beginFrame(unscaledDelta);
    input_.beginFrame(clock_.unscaledDeltaTime());
    h.afterInput();
    input_.endInputStep();

    world_.runStarts();
    while (clock_.beginFixedStep()) {
        world_.runFixedUpdate();
        h.physicsStep(Clock::kFixedDeltaTime);
        clock_.endFixedStep();
    }
    world_.runStarts();
    world_.runUpdate();
    scheduler_.runSequences();
    scheduler_.runDelayedCalls();
    h.beforeLateUpdate();
    world_.runLateUpdate();

    world_.processDestroys(clock_.time());
    h.endOfFrame();
    input_.endFrame();
}

Runtime& Runtime::current() {
    if (!tInnermost) throw std::logic_error("no engine is running on this thread");
    return tInnermost->runtime_;
}

bool Runtime::exists() {
    return tInnermost != nullptr;
}

Runtime::Scope::Scope(Runtime& runtime) : runtime_(runtime), outer_(tInnermost) {
    tInnermost = this;
}

Runtime::Scope::~Scope() {
    // Usually the innermost; an engine destroyed before one made after it closes from within.
    for (Scope** link = &tInnermost; *link; link = &(*link)->outer_)
        if (*link == this) {
            *link = outer_;
            return;
        }
}

size_t Runtime::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void*& Runtime::slot(size_t index) {
    // Type numbers are shared by all runtimes, so an index may lie past this table; the gaps
    // become null, which find reports as absent.
    if (index >= subsystems_.size()) subsystems_.resize(index + 1, nullptr);
    return subsystems_[index];
}

void Runtime::missing(const char* typeName) {
    throw std::logic_error(std::string("no subsystem of type ") + typeName + " is running");
}

}  // namespace engine
