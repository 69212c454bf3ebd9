#pragma once
// A scene: the objects of one scene file, its templates, and whether it is the running scene.
#include <string>
#include <vector>

#include "platform/core/handle.h"

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }
    const std::vector<ObjectId>& roots() const { return roots_; }
    const std::vector<ObjectId>& templates() const { return templates_; }

private:
    friend class World;
    friend class SceneObject;
    std::string name_;
    int buildIndex_ = -1;
    bool live_ = false;
    std::vector<ObjectId> roots_;
    std::vector<ObjectId> templates_;
};

}  // namespace engine
