#pragma once
// The core of a running game: the world with its clock, sequences, input and random numbers, and
// the registry through which components reach every other subsystem.
//
// Subsystems (the store, physics, navigation, the scene loader...) live above core and register
// themselves here; core never names them. A component reaches one through its own accessor
//
//     subsystem<PhysicsWorld>().markDirty(object());
//
// which goes through its world to that world's runtime and costs an array index. The composition
// root (platform/engine) owns the subsystems and provides them for its lifetime.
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

    // The runtime that code without an object of its own reaches (a handle resolving, an event
    // raised from a free function): the one whose Scope was entered last on this thread and is
    // still open. Components reach their own world's runtime instead (Component::runtime()), so
    // they always find their own engine's subsystems, however many engines a process has.
    static Runtime& current();
    static bool exists();

    // Makes a runtime current on this thread while it lives. The composition root keeps one open
    // for its engine's lifetime and opens another around each frame, so the engine that steps is
    // the current one. Scopes may close in any order; the runtime of the latest one still open is
    // current. None is open on a worker thread.
    class Scope {
    public:
        explicit Scope(Runtime& runtime);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Runtime;
        Runtime& runtime_;
        Scope* outer_;
    };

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
};

// For code without an object: through the current runtime.
inline Runtime& runtime() {
    return Runtime::current();
}

template <class T>
T& subsystem() {
    return Runtime::current().get<T>();
}

template <class T>
T& Component::subsystem() const {
    return runtime().get<T>();
}

}  // namespace engine
