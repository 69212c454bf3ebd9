#pragma once
// The navigation service: each live scene's navigation mesh (baked while the scene builds) and a
// Detour crowd on it that moves the enabled agents once per frame, after update.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/handle.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace engine {

class NavMeshAgent;
class Scene;
class LoadContext;
class World;

// What a scene holds for navigation: its mesh and the crowd of agents on it.
struct SceneNavigation {
    SceneNavigation(std::shared_ptr<NavMesh> mesh, int maxAgents);
    ~SceneNavigation();
    std::shared_ptr<NavMesh> mesh;
    dtCrowd* crowd = nullptr;
    int maxAgents = 0;
    std::vector<ComponentId> agents;  // by crowd index; empty ids are free slots
    int agentCount = 0;               // ids in agents
};

class Navigation {
public:
    explicit Navigation(World& world) : world_(world) {}

    // Gives a scene a mesh made in code (a built one is replaced, with its agents dropped).
    static SceneNavigation& setMesh(Scene& scene, std::shared_ptr<NavMesh> mesh,
                                    int maxAgents = 256);
    static NavMesh* meshOf(const Scene& scene);

    // Moves every agent of every live scene by `dt` seconds of game time.
    void update(float dt);

    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    void requestTarget(NavMeshAgent& agent);
    glm::vec3 agentVelocity(const NavMeshAgent& agent) const;

private:
    SceneNavigation* sceneOf(const NavMeshAgent& agent) const;
    static NavMeshAgent::Pushed wantedOf(const NavMeshAgent& agent);
    static dtCrowdAgentParams paramsOf(const NavMeshAgent::Pushed& wanted);
    World& world_;
};

// The scene-build step that bakes a scene's navigation mesh (registered by the engine layer's
// register function, after the physics settings).
void bakeNavigation(Scene& scene, const nlohmann::json& settings, LoadContext& ctx);

}  // namespace engine
