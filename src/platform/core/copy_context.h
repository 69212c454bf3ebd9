#pragma once
// Maps the objects and components of an original to those of its copy while a template is copied,
// so that references inside the copy point into the copy and references outside stay as they were.
#include <unordered_map>

#include "platform/core/handle.h"

namespace engine {

class CopyContext {
public:
    std::unordered_map<ObjectId, ObjectId, SlotIdHash> objects;
    std::unordered_map<ComponentId, ComponentId, SlotIdHash> components;

    ObjectId map(ObjectId id) const {
        auto it = objects.find(id);
        return it == objects.end() ? id : it->second;
    }
    ComponentId map(ComponentId id) const {
        auto it = components.find(id);
        return it == components.end() ? id : it->second;
    }
};

}  // namespace engine
