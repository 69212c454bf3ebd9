#pragma once
// A scene: the objects of one scene file, its templates, and whether it is the running scene.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class SceneObject;
class World;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }
    // The world that made it (null for a scene made on its own).
    World* world() const { return world_; }
    const std::vector<ObjectId>& roots() const { return roots_; }
    const std::vector<ObjectId>& templates() const { return templates_; }

    // Per-scene state of a subsystem (its physics settings, its navigation mesh), one per type,
    // made while the scene builds and dropped with the scene.
    template <class T>
    T* attachment() const {
        auto it = attachments_.find(typeid(T));
        return it == attachments_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& attach(std::shared_ptr<T> value) {
        T& ref = *value;
        attachments_[typeid(T)] = std::move(value);
        return ref;
    }

private:
    friend class World;
    friend class SceneObject;
    std::string name_;
    int buildIndex_ = -1;
    bool live_ = false;
    World* world_ = nullptr;
    std::vector<ObjectId> roots_;
    std::vector<ObjectId> templates_;
    std::map<std::type_index, std::shared_ptr<void>> attachments_;
};

}  // namespace engine
