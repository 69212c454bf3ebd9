#pragma once
// Base of every component. Hooks are optional; a type that does not override update, lateUpdate
// or fixedUpdate is never visited per frame. Hooks run only on enabled components of active
// objects in the running scene.
//
// Hook order for one component: created (once, when its object is first active) -> enabled ->
// started (once, before its first update, fixed update or trigger or contact event) ->
// fixedUpdate / update / lateUpdate each frame -> disabled (when it or its object is switched
// off) -> destroyed.
#include <string>
#include <string_view>

#include "platform/core/arg.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/core/type_info.h"

namespace engine {

class Runtime;
class SceneObject;
class Transform;
template <class T>
class Describe;
class Engine;
struct TriggerEvent;

class Component {
public:
    virtual ~Component() = default;
    virtual const TypeInfo& type() const = 0;

    ComponentId id() const { return id_; }
    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True while the component's hooks run: enabled, object active, scene running.
    bool isActiveAndEnabled() const { return running_; }

    template <class T>
    T* getComponent() const;

    // The runtime of this component's world, and a subsystem provided to it (defined in
    // core/runtime.h): what a component reaches its engine through.
    Runtime& runtime() const;
    template <class T>
    T& subsystem() const;

    // Starts a timed sequence owned by this component; it is dropped, never resumed, once the
    // component is destroyed.
    void startSequence(Task task);
    void stopAllSequences();
    // Calls one of this component's handlers by name after `delay` seconds of game time.
    void invoke(std::string_view handler, double delay);

    // Called after a scene file or a template copy has set the fields: derive state here.
    virtual void fieldsApplied() {}

protected:
    // The setter of a field whose state is derived (a body built from a shape, a cache): the new
    // value is applied as a scene file's would be.
    template <class V>
    void changeField(V& field, const V& value) {
        field = value;
        fieldsApplied();
    }

    friend class World;
    virtual void created() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void started() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void destroyed() {}
    virtual void triggerEnter(const TriggerEvent&) {}
    virtual void triggerExit(const TriggerEvent&) {}
    virtual void contactStay(const TriggerEvent&) {}

private:
    friend class SceneObject;
    ComponentId id_;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool createdCalled_ = false;
    bool running_ = false;  // enabled hook has run and disabled has not
    bool started_ = false;
    bool startQueued_ = false;
    bool dying_ = false;
};

}  // namespace engine

// Inside an abstract base of components (the colliders): `COMPONENT_BASE(Name)` declares the
// describe function of the fields every subclass shares; subclasses take them with
// `d.inherit<Name>()`.
#define COMPONENT_BASE(T)                           \
public:                                             \
    static void describe(::engine::Describe<T>& d); \
    friend class ::engine::Describe<T>;             \
                                                    \
private:

// Inside a component class: `COMPONENT(Name)` declares its type information.
#define COMPONENT(T)                                                 \
public:                                                              \
    static const ::engine::TypeInfo& staticType();                   \
    const ::engine::TypeInfo& type() const override {                \
        return staticType();                                         \
    }                                                                \
    static void describe(::engine::Describe<T>& d);                  \
    friend class ::engine::Describe<T>;                              \
    template <class U>                                               \
    friend ::engine::TypeInfo(::engine::basicTypeInfo)(const char*); \
                                                                     \
private:
