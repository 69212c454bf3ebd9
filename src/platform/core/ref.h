#pragma once
// References to scene objects and components that scene files and code hold. They are checked
// handles: once the target is destroyed they read as absent.
#include "platform/core/handle.h"

namespace engine {

class SceneObject;
class Component;

SceneObject* resolveObject(ObjectId id);
Component* resolveComponent(ComponentId id);
ObjectId idOf(const SceneObject* object);
ComponentId idOf(const Component* component);

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object) : id_(idOf(object)) {}  // NOLINT: a pointer converts freely
    SceneObject* get() const { return resolveObject(id_); }
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void setId(ObjectId id) { id_ = id; }

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) : id_(idOf(component)) {}  // NOLINT
    T* get() const { return static_cast<T*>(resolveComponent(id_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ComponentId id() const { return id_; }
    void setId(ComponentId id) { id_ = id; }

private:
    ComponentId id_;
};

}  // namespace engine
