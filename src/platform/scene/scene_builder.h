#pragma once
// Builds a scene from its file into the world, dormant (no hook runs) until it is made live. The
// work can be spread over frames: read and check the file, create objects a batch at a time,
// resolve references. Any error names the file, the object path and the field; the half-built
// scene is then thrown away, so a bad file never runs.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/load_context.h"
#include "platform/scene/prefabs.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class World;

// A subsystem's own part of building a scene, run after every object and reference is in place
// (the physics settings are read, the navigation mesh is baked). Added by the register functions
// in the order they should run; adding a step of the same name again does nothing.
struct SceneBuildStep {
    const char* name;
    // `settings` is the scene file's "settings" object (empty when it has none).
    void (*run)(Scene& scene, const nlohmann::json& settings, LoadContext& ctx);
};
void addSceneBuildStep(SceneBuildStep step);

class SceneBuilder {
public:
    SceneBuilder(World& world, std::string file, std::string sceneName, int buildIndex);
    // Where prefab files are found ("assets/prefabs" unless told otherwise).
    std::string prefabsDir = "assets/prefabs";
    // The most objects the scene may have, prefabs expanded (kMaxSceneObjects; tests lower it).
    size_t maxObjects = kMaxSceneObjects;
    // Parses `text` instead of reading `file` (which still names the source in errors).
    SceneBuilder(World& world, std::string file, std::string sceneName, int buildIndex,
                 std::string text);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // One slice of work: creates up to `objectBudget` objects. Throws SceneFileError.
    void step(size_t objectBudget);
    void buildAll();
    bool done() const { return stage_ == Stage::Done; }
    // 0 when nothing is done; exactly 0.9f once the scene is built and waiting to run.
    float progress() const;
    // The built scene; the builder no longer owns it.
    Scene& takeScene();

private:
    enum class Stage { Read, Objects, Fixups, Steps, Done };
    struct Work {
        const nlohmann::json* node;
        int parent;  // index into work_, -1 for a root
        bool isTemplate;
        int prefabRoot;  // index into work_ of the prefab root it belongs to, -1 outside prefabs
    };

    void read();
    void flatten(const nlohmann::json& list, bool isTemplate, const char* key);
    void createObject(size_t index);
    void abandon();
    // Object paths are spelled out only for messages: kept per object they cost the square of
    // the nesting depth.
    std::string pathOf(int index) const;
    // "file: object 'A/B', component Probe, in 'numbers'" for a place in the document.
    std::string locate(const std::vector<std::string>& path) const;

    World& world_;
    std::string file_;
    std::string sceneName_;
    int buildIndex_;
    std::string text_;
    bool haveText_ = false;
    Stage stage_ = Stage::Read;
    nlohmann::json doc_;
    Scene* scene_ = nullptr;
    std::unique_ptr<LoadContext> ctx_;
    std::vector<Work> work_;
    std::vector<SceneObject*> created_;
    std::vector<Component*> components_;
    size_t next_ = 0;
    size_t nextStep_ = 0;
};

// Reads a JSON file with comments allowed (see json_reader.h); errors name the file and the line,
// repeated keys are logged as warnings.
nlohmann::json readJsonFile(const std::string& file);
nlohmann::json parseJsonText(const std::string& text, const std::string& file);

}  // namespace engine
