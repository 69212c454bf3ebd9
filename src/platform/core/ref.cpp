/*
 * Turns ids into pointers through the current runtime's world, and pointers into ids. With no
 * runtime a lookup gives null, and a null pointer gives a default id.
 */
#include "platform/core/ref.h"

#include "platform/core/runtime.h"
#include "platform/core/world.h"

namespace engine {

SceneObject* resolveObject(ObjectId id) {
    return Runtime::exists() ? runtime().world().object(id) : nullptr;
}
Component* resolveComponent(ComponentId id) {
    return Runtime::exists() ? runtime().world().component(id) : nullptr;
}
ObjectId idOf(const SceneObject* object) {
    return object ? object->id() : ObjectId{};
}
ComponentId idOf(const Component* component) {
    return component ? component->id() : ComponentId{};
}

}  // namespace engine
