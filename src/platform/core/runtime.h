#pragma once
// The core of a running game: the world with its clock, sequences, input and random numbers, and
// the registry through which components reach every other subsystem.
//
// Subsystems (the store, physics, navigation, the scene loader...) live above core and register
// themselves here; core never names them. A component reaches one through the one accessor
//
//     engine::subsystem<PhysicsWorld>().markDirty(object());
//
// which costs an array index. The composition root (platform/engine) owns the subsystems and
// provides them for its lifetime.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace engine {

// Where the subsystems above core take their turn in a frame; the composition root fills them in.
class FrameHooks {
public:
    virtual void afterInput() {}               // the UI pointer reads the input
    virtual void physicsStep(float /*dt*/) {}  // once per fixed step, after fixed update
    virtual void beforeLateUpdate() {}         // navigation agents move
    virtual void endOfFrame() {}               // audio volume, scene building and switch
    virtual ~FrameHooks() = default;
};

class Runtime {
public:
    explicit Runtime(uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the most recently made one that still exists).
    static Runtime& current();
    static bool exists();

    World& world() { return world_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    Random& random() { return random_; }

    // One frame of `unscaledDelta` real seconds, in the order of docs/frame-order.md.
    void step(double unscaledDelta, FrameHooks* hooks = nullptr);

    // --- subsystem registry
    template <class T>
    void provide(T& subsystem) {
        slot(slotOf<T>()) = &subsystem;
    }
    template <class T>
    void withdraw() {
        slot(slotOf<T>()) = nullptr;
    }
    template <class T>
    T* find() const {
        const size_t i = slotOf<T>();
        return i < subsystems_.size() ? static_cast<T*>(subsystems_[i]) : nullptr;
    }
    // Throws std::logic_error naming the type when nothing provides it: a component that needs a
    // subsystem the program did not set up is a programming error, not a game state.
    template <class T>
    T& get() const {
        if (T* s = find<T>()) return *s;
        missing(typeid(T).name());
    }

private:
    static size_t nextSlot();
    template <class T>
    static size_t slotOf() {
        static const size_t index = nextSlot();
        return index;
    }
    void*& slot(size_t index);
    [[noreturn]] static void missing(const char* typeName);

    Clock clock_;
    World world_;
    Scheduler scheduler_{world_, clock_};
    Input input_;
    Random random_;
    std::vector<void*> subsystems_;
    Runtime* previous_ = nullptr;
};

inline Runtime& runtime() {
    return Runtime::current();
}

template <class T>
T& subsystem() {
    return Runtime::current().get<T>();
}

}  // namespace engine
