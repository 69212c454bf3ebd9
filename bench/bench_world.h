/*
 * Gives a benchmark two ways to stand up the same static geometry. EngineScene starts an engine,
 * makes one empty scene live and adds objects to it, while RawWorld wires up a Bullet world
 * directly and keeps the shapes and objects it creates. Both take a box as half extents and a
 * centre, and a floor as half extents and the height of its top, so one set of numbers describes
 * either side.
 */
#pragma once
// What the physics benchmarks share: a live engine scene made in code, and the same world on raw
// Bullet calls for the baseline beside it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace bench {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

constexpr float kDt = engine::Clock::kFixedDeltaTime;

// ---------------------------------------------------------------- scenes made in code

struct EngineScene {
    std::unique_ptr<engine::Engine> game;
    engine::Scene* scene = nullptr;
    EngineScene() {
        engine::Log::setEcho(false);
        game = std::make_unique<engine::Engine>(engine::EngineOptions{});
        scene = &game->world().createScene("bench", -1);
        game->world().makeLive(*scene);
    }
    engine::SceneObject& object(const std::string& name, const glm::vec3& at) {
        engine::SceneObject& o = game->world().createObject(name, scene);
        o.transform().setPosition(at);
        return o;
    }
    // The box hangs below its top: half a metre of half height with the top at 0 is centred at y =
    // -0.5.
    void floor(const glm::vec3& halfExtents, float top) {
        box("Floor", halfExtents, {0.0f, top - halfExtents.y, 0.0f});
    }
    // A static box centred at `at`.
    engine::SceneObject& box(const std::string& name, const glm::vec3& halfExtents,
                             const glm::vec3& at) {
        auto& b = object(name, at);
        // The collider takes full side lengths, so the half extents are doubled here; btBoxShape
        // below takes them as they are.
        b.addComponent<engine::BoxCollider>()->setSize(halfExtents * 2.0f);
        game->physics().markDirty(b);
        return b;
    }
};

// Member order matters: the world points at the configuration, dispatcher, broadphase and solver,
// so they are declared before it and outlive it.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    RawWorld() { world.setGravity({0, -9.81f, 0}); }
    // The objects vector is destroyed before the world, so each object has to leave the world
    // here, while both still exist.
    ~RawWorld() {
        for (auto& o : objects) {
            if (auto* b = btRigidBody::upcast(o.get()))
                world.removeRigidBody(b);
            else
                world.removeCollisionObject(o.get());
        }
    }
    btCollisionObject* floor(const btVector3& halfExtents, float top) {
        return box(halfExtents, {0, top - halfExtents.y(), 0});
    }
    // A static box centred at `at`.
    btCollisionObject* box(const btVector3& halfExtents, const btVector3& at) {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(shapes.back().get());
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        co->setWorldTransform(t);
        // Static group with a mask that leaves static out: floor and boxes form no collision pairs
        // with each other.
        world.addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(co));
        return objects.back().get();
    }
    // The shape stays the caller's to keep alive: the body only points at it, and it is not added
    // to `shapes`.
    btRigidBody* body(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        auto b = std::make_unique<btRigidBody>(info);
        world.addRigidBody(b.get());
        objects.push_back(std::move(b));
        return static_cast<btRigidBody*>(objects.back().get());
    }
};

}  // namespace bench
