#pragma once
// The physics world: a Bullet world that mirrors the running objects' colliders, rigid bodies and
// character movers, steps once per fixed step of the game clock, writes moved bodies back to
// their transforms and reports triggers and contacts into the component hooks. Queries (ray
// casts, sphere overlaps) see bodies where the last step left them, plus bodies added, removed
// or changed since; an object moved by code carries its body along at the next step.
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
#include "platform/physics/capsule_mover.h"
#include "platform/physics/physics_types.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace engine {

class CharacterBody;
class Collider;
class RigidBody;
class Scene;
class LoadContext;
class SceneObject;
class World;

// A scene's physics settings ("settings": {"physics": {...}} in its file).
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, kLayerCount> collides;  // bit b of collides[a]: layers a and b collide
    PhysicsSettings() { collides.fill(kAllLayers); }
    void setCollision(int a, int b, bool collide);
    bool collide(int a, int b) const { return (collides[a] >> b) & 1u; }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The object's physics parts changed (a collider or body enabled, disabled or edited): its
    // body is rebuilt before the next step or query.
    void markDirty(const SceneObject& object);

    // One fixed step of `dt` seconds under the settings of `scene` (defaults when null).
    void step(float dt, const Scene* scene);
    // Wall milliseconds spent in step() since the world was made (the stats overlay's share of the
    // frame is its growth over a frame).
    double steppingMs() const { return steppingMs_; }

    // First hit along the ray within `maxDistance`; trigger volumes are passed through unless asked
    // for, and so is the body of `ignore` (a ray cast from inside its own capsule).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = false,
                 const SceneObject* ignore = nullptr);
    // Colliders of the bodies that overlap the sphere, trigger volumes left out, in world order.
    std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius,
                                         LayerMask mask = kAllLayers);

    CapsuleMoveResult moveCharacter(CharacterBody& body, const glm::vec3& displacement);

    size_t bodyCount() const { return entries_.size(); }
    btDiscreteDynamicsWorld& bullet();

    struct Entry;

private:
    double steppingMs_ = 0.0;
    void sync();        // before a step: every body matches its object
    void flushDirty();  // before a query: changed bodies are rebuilt
    void rebuild(Entry& entry, SceneObject& object);
    // Into the Bullet world, with what the rigid body was asked before it had a body.
    void addToBullet(Entry& entry, RigidBody* rb);
    void takeOut(Entry& entry);  // out of the Bullet world; the entry stays
    void remove(size_t index);
    // Takes out the entries at these indices (each once) and closes the gaps in one pass.
    void removeMany(std::vector<size_t>& indices);
    // Whether a body that moves but is not dynamic overlaps this (sleeping) dynamic one's box.
    bool moverReaches(const Entry& sleeper);
    // The trigger pairs touching now, when nothing dynamic is awake and Bullet does not step.
    void triggerTouches(std::vector<std::pair<const Entry*, const Entry*>>& out);
    // Reports what touches: the trigger pairs given (else those of Bullet's step) and the
    // contacts Bullet's manifolds hold.
    void dispatchEvents(const std::vector<std::pair<const Entry*, const Entry*>>* own = nullptr);
    Entry* entryFor(const SceneObject& object);
    Entry* entryForSerial(uint64_t serial) const;

    World& world_;
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<Entry>> entries_;              // in the order bodies were made
    std::unordered_map<SlotId, size_t, SlotIdHash> byObject_;  // object -> index in entries_
    std::vector<ObjectId> dirty_;                              // in the order they changed
    std::unordered_set<SlotId, SlotIdHash> dirtySet_;          // the same, to ask of in one step
    uint64_t nextSerial_ = 1;
    const Scene* settingsScene_ = nullptr;
    PhysicsSettings settings_;
    // Trigger pairs touching after the last step, sorted by their entry serials (low, high).
    struct TriggerPair {
        std::pair<uint64_t, uint64_t> key;
        ObjectId low;
        ComponentId lowCollider;
        ObjectId high;
        ComponentId highCollider;
    };
    std::vector<TriggerPair> triggerPairs_;
};

// The scene-build step that reads a scene's "settings": {"physics": {...}}.
void readPhysicsSettings(Scene& scene, const nlohmann::json& settings, LoadContext& ctx);

}  // namespace engine
