#pragma once
// The world: every scene object and component of every loaded scene, behind checked handles, and
// the lifecycle that drives their hooks.
//
// Sections: handles and tables | scenes | creating, copying and destroying | finding | messages
// | per-frame passes | lifecycle dispatch.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/thread_contract.h"

namespace engine {

struct TriggerEvent;

class Clock;
class Runtime;
class Scheduler;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }
    void setClock(const Clock* clock) { clock_ = clock; }
    // The runtime this world is part of (null for a world of its own, as core's tests make): what
    // a component's subsystems are looked up in.
    void setRuntime(Runtime* runtime) { runtime_ = runtime; }
    Runtime* runtime() const { return runtime_; }

    // --- handles and tables
    SceneObject* object(ObjectId id) const;
    Component* component(ComponentId id) const;
    size_t objectCount() const { return liveObjects_; }

    // --- scenes
    // A new scene is built dormant: no hook runs until it is made live.
    Scene& createScene(std::string name, int buildIndex);
    // Makes a dormant scene the running one: its active objects get their created and enabled
    // hooks in hierarchy order, and their starts are queued.
    void makeLive(Scene& scene);
    // Destroys a scene and all its objects at once (used by the scene switch at the end of frame).
    void destroyScene(Scene& scene);
    Scene* activeScene() const { return active_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

    // --- creating, copying and destroying
    // A new object goes into `scene` (the running scene when null) as a root or under `parent`.
    SceneObject& createObject(std::string name, Scene* scene = nullptr,
                              SceneObject* parent = nullptr, bool asTemplate = false);
    // Deep copy of an object and its children, with their components and field values; references
    // inside the copy point into the copy. The copy is a root of the running scene unless a parent
    // is given.
    SceneObject& instantiate(const SceneObject& original, std::optional<glm::vec3> position = {},
                             std::optional<glm::quat> rotation = {}, SceneObject* parent = nullptr);
    // Destruction takes effect at the end of the frame in which `delay` seconds of game time have
    // passed (at the end of this frame for 0).
    void destroy(SceneObject& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);
    void processDestroys(double gameTime);

    // --- finding (running scene only)
    // By name, or by path "A/B/C" from a root; active objects only.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // By path from a root of the running scene, inactive objects included; "template:Name/..."
    // addresses a template.
    SceneObject* findPath(std::string_view path) const;
    SceneObject* findPath(const Scene& scene, std::string_view path) const;

    // --- messages
    // Calls the handler of that name on every running component of the running scene that has
    // one, objects in hierarchy order: news for the whole scene (the app going out of sight).
    // Returns how many received it.
    int broadcast(std::string_view handler, const Arg& arg = {});

    // --- per-frame passes
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    // Hands a physics report to every running component of `object`.
    enum class PhysicsEvent { TriggerEnter, TriggerExit, ContactStay };
    void sendPhysicsEvent(SceneObject& object, PhysicsEvent kind, const TriggerEvent& event);
    // True when a running component of `object` has a hook for that kind of report.
    bool listensFor(const SceneObject& object, PhysicsEvent kind) const;

    // --- lifecycle dispatch (called by SceneObject and Component)
    void refreshActive(SceneObject& object);
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    void reattachRoot(SceneObject& object);

private:
    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 1;
    };
    struct PendingDestroy {
        ObjectId object;
        ComponentId component;
        double due;
    };

    double now() const;
    ObjectId allocObject();
    void freeObject(SceneObject& object);
    void markDying(SceneObject& object);
    void markDying(Component& component);
    void compactRunLists();
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    bool shouldBeActive(const SceneObject& object) const;
    void unlinkDying();
    template <class Fn>
    void runHook(Component& component, const char* hook, Fn&& fn);

    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    size_t liveObjects_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;

    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<ComponentId> pendingStarts_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<Component*> dying_;
    std::vector<SceneObject*> dyingObjects_;
    Scheduler* scheduler_ = nullptr;
    const Clock* clock_ = nullptr;
    Runtime* runtime_ = nullptr;
    ThreadOwner owner_;  // the main thread: nothing of a scene is touched from another
};

}  // namespace engine
