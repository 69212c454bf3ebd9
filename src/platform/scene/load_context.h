#pragma once
// Where a scene file is being read, for error messages that name the file, the object path, the
// component and the field; and the reference fix-ups that wait until every object exists.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Scene;
class SceneObject;

class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    LoadContext(World& world, Scene& scene, std::string file)
        : world_(world), scene_(scene), file_(std::move(file)) {}

    World& world() const { return world_; }
    Scene& scene() const { return scene_; }
    const std::string& file() const { return file_; }

    // The location is a stack: object path, component, field (with list indices). While an object
    // of the scene is read, `object` names it and its path is only spelled out for a message.
    const SceneObject* object = nullptr;
    std::string objectPath;
    std::string component;
    std::string field;
    // The path of the prefab root that the object being read belongs to ("" outside prefabs):
    // "./" paths start there.
    std::string prefabRoot;
    // The scene was read from its file (not from text given in code): what is worked out from it
    // may be kept beside that file.
    bool onDisk = false;

    std::string where() const;
    [[noreturn]] void fail(const std::string& expected, const nlohmann::json& got) const;
    [[noreturn]] void fail(const std::string& message) const;

    // Runs after every object of the file exists, with the location restored for its errors.
    void later(std::function<void(LoadContext&)> fixup);
    void runFixups();
    size_t pendingFixups() const { return fixups_.size(); }

    // "Canvas/Pause/Resume" from a root of the scene, "template:Enemy/Body", or inside a prefab
    // "./Body" from the prefab's root.
    SceneObject& resolvePath(const std::string& path) const;

private:
    struct Fixup {
        const SceneObject* object;
        std::string objectPath, component, field, prefabRoot;
        std::function<void(LoadContext&)> run;
    };
    World& world_;
    Scene& scene_;
    std::string file_;
    std::vector<Fixup> fixups_;
};

std::string describeJson(const nlohmann::json& value);

}  // namespace engine
