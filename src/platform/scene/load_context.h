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

// What is wrong with a file the game reads. A name taken from the file may hold any byte: control
// characters (a NUL above all, which would cut the message where it is printed) are written as
// \u00XX escapes.
class SceneFileError : public std::runtime_error {
public:
    explicit SceneFileError(const std::string& message);
};

class LoadContext {
public:
    LoadContext(World& world, Scene& scene, std::string file)
        : world_(&world), scene_(&scene), file_(std::move(file)) {}
    // A file of settings (the ads, the materials): no objects, so no references into a scene.
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    // Only for a scene's context (build steps, references).
    World& world() const;
    Scene& scene() const;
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
    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    std::string file_;
    std::vector<Fixup> fixups_;
};

std::string describeJson(const nlohmann::json& value);

}  // namespace engine
