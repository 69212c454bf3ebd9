#include "platform/core/runtime.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime(uint64_t seed) : random_(seed) {
    world_.setScheduler(&scheduler_);
    world_.setClock(&clock_);
    world_.setRuntime(this);
    previous_ = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    // Scenes go first, while the scheduler they report to still exists.
    while (!world_.scenes().empty()) world_.destroyScene(*world_.scenes().back());
    gCurrent = previous_;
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
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Runtime::exists() {
    return gCurrent != nullptr;
}

size_t Runtime::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void*& Runtime::slot(size_t index) {
    if (index >= subsystems_.size()) subsystems_.resize(index + 1, nullptr);
    return subsystems_[index];
}

void Runtime::missing(const char* typeName) {
    throw std::logic_error(std::string("no subsystem of type ") + typeName + " is running");
}

}  // namespace engine
