#include "platform/navigation/navigation.h"

#include <algorithm>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_cache.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_builder.h"

namespace engine {

namespace {
constexpr float kMaxAgentRadius = 2.0f;
// The crowd's proximity grid has cells of three times this (3 m): characters are about 0.4 m
// across, and cells sized for the largest radius allowed (6 m) put a dense crowd's dozens in each
// cell, which every agent's neighbour search then walks.
constexpr float kCrowdGridRadius = 1.0f;
// Neighbours are looked for within this many radii: a walking agent far enough ahead to steer
// round the next few; a standing one only as far as someone could touch it, which is all the
// crowd's collision pass needs, so a dense crowd standing in a fight hands each its nearest
// rather than the first 32 of a big square.
constexpr float kWalkingQueryRadii = 12.0f;
constexpr float kStandingQueryRadii = 3.0f;

}  // namespace

NavMeshAgent::Pushed Navigation::wantedOf(const NavMeshAgent& a) {
    NavMeshAgent::Pushed w;
    w.radius = std::clamp(a.radius, 0.0f, kMaxAgentRadius);
    w.height = a.height;
    w.acceleration = a.acceleration;
    w.speed = a.speed;
    w.avoidanceQuality = std::clamp(a.avoidanceQuality, 0, 3);
    // Steering round others costs most of the crowd's update (velocity samples against each
    // neighbour): an agent that stands has nowhere to steer, and the crowd's collision pass still
    // keeps it from overlapping those who walk into it.
    w.walking = a.walking();
    w.steers = a.avoidOthers && w.walking;
    return w;
}

dtCrowdAgentParams Navigation::paramsOf(const NavMeshAgent::Pushed& w) {
    dtCrowdAgentParams p{};
    p.radius = w.radius;
    p.height = w.height;
    p.maxAcceleration = w.acceleration;
    p.maxSpeed = w.speed;
    p.collisionQueryRange = p.radius * (w.walking ? kWalkingQueryRadii : kStandingQueryRadii);
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (w.steers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = static_cast<unsigned char>(w.avoidanceQuality);
    p.separationWeight = 2.0f;
    return p;
}

namespace {

// Ignores height, since the crowd's position and the asked destination may differ vertically where
// the destination was not exactly on the mesh.
float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

SceneNavigation::SceneNavigation(std::shared_ptr<NavMesh> m, int max)
    : mesh(std::move(m)), maxAgents(max) {
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(maxAgents, kCrowdGridRadius, &mesh->detour()))
        throw NavMeshError("Detour could not make a crowd of " + std::to_string(maxAgents) +
                           " agents");
    // Four qualities of steering round others, from cheap to careful (velocity samples in rings
    // and refinements); an agent picks one. A big crowd steers well enough on the cheaper ones.
    const unsigned char quality[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 2, 5}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(i);
        params.adaptiveDivs = quality[i][0];
        params.adaptiveRings = quality[i][1];
        params.adaptiveDepth = quality[i][2];
        crowd->setObstacleAvoidanceParams(i, &params);
    }
    agents.resize(static_cast<size_t>(maxAgents));
}

// The crowd works on the mesh's Detour data. This body runs before the members are destroyed, so
// the crowd goes while the shared mesh is still held.
SceneNavigation::~SceneNavigation() {
    dtFreeCrowd(crowd);
}

SceneNavigation& Navigation::setMesh(Scene& scene, std::shared_ptr<NavMesh> mesh, int maxAgents) {
    return scene.attach(std::make_shared<SceneNavigation>(std::move(mesh), maxAgents));
}

NavMesh* Navigation::meshOf(const Scene& scene) {
    const SceneNavigation* nav = scene.attachment<SceneNavigation>();
    return nav ? nav->mesh.get() : nullptr;
}

// Null when the object is in no scene or the scene has no navigation attached; callers must handle
// both.
SceneNavigation* Navigation::sceneOf(const NavMeshAgent& agent) const {
    const Scene* scene = agent.object().scene();
    return scene ? scene->attachment<SceneNavigation>() : nullptr;
}

void Navigation::addAgent(NavMeshAgent& agent) {
    SceneNavigation* nav = sceneOf(agent);
    if (!nav) {
        Log::warning("the navigation agent on '" + agent.object().path() +
                     "' has no navigation mesh in its scene");
        return;
    }
    const glm::vec3 at = agent.transform().position();
    NavPolyId ref{};
    glm::vec3 onMesh;
    if (!nav->mesh->nearest(at, ref, onMesh)) {
        Log::warning("the navigation agent on '" + agent.object().path() +
                     "' is not on the navigation mesh");
        return;
    }
    agent.pushed_ = wantedOf(agent);
    const dtCrowdAgentParams params = paramsOf(agent.pushed_);
    const int index = nav->crowd->addAgent(&onMesh.x, &params);
    if (index < 0) {
        Log::warning("the navigation agent on '" + agent.object().path() +
                     "' does not fit: the crowd holds " + std::to_string(nav->maxAgents) +
                     " agents");
        return;
    }
    agent.crowdIndex_ = index;
    agent.written_ = at;
    nav->agents[static_cast<size_t>(index)] = agent.id();
    ++nav->agentCount;
    if (agent.hasDestination_ && !agent.arrived_) requestTarget(agent);
}

// Harmless to call for an agent outside the crowd.
void Navigation::removeAgent(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    SceneNavigation* nav = sceneOf(agent);
    const size_t slot = static_cast<size_t>(agent.crowdIndex_);
    // Only from the crowd it joined: a mesh given since came with a crowd of its own.
    if (nav && slot < nav->agents.size() && nav->agents[slot] == agent.id()) {
        nav->crowd->removeAgent(agent.crowdIndex_);
        nav->agents[slot] = {};
        --nav->agentCount;
    }
    // Cleared even when the slot was not this agent's, because an index into a replaced crowd
    // means nothing in the new one.
    agent.crowdIndex_ = -1;
}

void Navigation::requestTarget(NavMeshAgent& agent) {
    SceneNavigation* nav = sceneOf(agent);
    if (!nav || agent.crowdIndex_ < 0) return;
    NavPolyId ref{};
    glm::vec3 onMesh;
    if (!nav->mesh->nearest(agent.destination_, ref, onMesh)) {
        agent.hasDestination_ = false;
        nav->crowd->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    nav->crowd->requestMoveTarget(agent.crowdIndex_, dtPolyRef(ref), &onMesh.x);
}

glm::vec3 Navigation::agentVelocity(const NavMeshAgent& agent) const {
    const SceneNavigation* nav = sceneOf(agent);
    if (!nav || agent.crowdIndex_ < 0) return glm::vec3(0.0f);
    const float* v = nav->crowd->getAgent(agent.crowdIndex_)->vel;
    return {v[0], v[1], v[2]};
}

void Navigation::update(float dt) {
    if (dt <= 0.0f) return;
    for (const auto& scene : world_.scenes()) {
        if (!scene->live()) continue;
        SceneNavigation* nav = scene->attachment<SceneNavigation>();
        // A mesh only planned on (or whose agents are all switched off) has no crowd to move.
        if (!nav || nav->agentCount == 0) continue;
        // Agents that code moved since the last frame are put back on the mesh where it put them.
        for (size_t i = 0; i < nav->agents.size(); ++i) {
            if (!nav->agents[i]) continue;
            // Only agents are listed, so a live id is one: no cast to check.
            auto* agent = static_cast<NavMeshAgent*>(world_.component(nav->agents[i]));
            if (!agent) {
                nav->crowd->removeAgent(static_cast<int>(i));
                nav->agents[i] = {};
                --nav->agentCount;
                continue;
            }
            if (const NavMeshAgent::Pushed wanted = wantedOf(*agent); !(wanted == agent->pushed_)) {
                agent->pushed_ = wanted;
                const dtCrowdAgentParams params = paramsOf(wanted);
                nav->crowd->updateAgentParameters(static_cast<int>(i), &params);
            }
            if (glm::length(agent->transform().position() - agent->written_) > 1e-3f) {
                removeAgent(*agent);
                addAgent(*agent);
            }
        }
        nav->crowd->update(dt, nullptr);
        for (size_t i = 0; i < nav->agents.size(); ++i) {
            if (!nav->agents[i]) continue;
            auto* agent = static_cast<NavMeshAgent*>(world_.component(nav->agents[i]));
            const dtCrowdAgent* a = nav->crowd->getAgent(static_cast<int>(i));
            const glm::vec3 p(a->npos[0], a->npos[1], a->npos[2]);
            Transform& tr = agent->transform();
            tr.setPosition(p);
            agent->written_ = tr.position();
            const glm::vec3 v(a->vel[0], 0.0f, a->vel[2]);
            if (glm::dot(v, v) > 0.01f) tr.setRotation(lookRotation(v));
            if (agent->hasDestination_ && !agent->arrived_ &&
                horizontalDistance(p, agent->destination_) <=
                    std::max(agent->stoppingDistance, 0.05f)) {
                nav->crowd->resetMoveTarget(static_cast<int>(i));
                agent->arrived_ = true;
            }
        }
    }
}

// ---------------------------------------------------------------- the agent

bool NavMeshAgent::setDestination(const glm::vec3& point) {
    destination_ = point;
    hasDestination_ = true;
    arrived_ = false;
    if (crowdIndex_ < 0) return false;
    subsystem<Navigation>().requestTarget(*this);
    return hasDestination_;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    arrived_ = false;
    if (crowdIndex_ < 0) return;
    if (const Scene* scene = object().scene())
        if (SceneNavigation* nav = scene->attachment<SceneNavigation>())
            nav->crowd->resetMoveTarget(crowdIndex_);
}

void NavMeshAgent::MoveTo(const std::string& objectName) {
    const SceneObject* target = runtime().world().find(objectName);
    if (!target) {
        Log::warning("the navigation agent on '" + object().path() + "' has no '" + objectName +
                     "' to move to");
        return;
    }
    setDestination(target->transform().position());
}

glm::vec3 NavMeshAgent::velocity() const {
    return subsystem<Navigation>().agentVelocity(*this);
}

// Measured in three dimensions to the point as asked, so it can stay above 0 after arrival, by the
// stopping distance or a height difference.
float NavMeshAgent::remainingDistance() const {
    return hasDestination_ ? glm::length(destination_ - transform().position()) : 0.0f;
}

void NavMeshAgent::onEnabled() {
    subsystem<Navigation>().addAgent(*this);
}
void NavMeshAgent::onDisabled() {
    subsystem<Navigation>().removeAgent(*this);
}

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
    d.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .range(0, 1e6)
        // A negative radius left no room between the rings a free place is looked for on.
        .field("radius", &NavMeshAgent::radius)
        .range(0, 1e6)
        .field("height", &NavMeshAgent::height)
        .range(0, 1e6)
        .field("avoidOthers", &NavMeshAgent::avoidOthers)
        .field("avoidanceQuality", &NavMeshAgent::avoidanceQuality)
        .range(0, 3)
        .handler("MoveTo", &NavMeshAgent::MoveTo);
}
DEFINE_COMPONENT(NavMeshAgent)

// ---------------------------------------------------------------- the bake while a scene builds

namespace {

// An object counts as on when it and all its ancestors are.
bool switchedOn(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Depth first, parents before children; ids that no longer name an object are skipped. The lambda
// is held in a std::function so that it can call itself.
void visit(World& world, const std::vector<ObjectId>& ids,
           const std::function<void(SceneObject&)>& fn) {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        fn(o);
        for (SceneObject* child : o.children()) walk(*child);
    };
    for (ObjectId id : ids)
        if (SceneObject* o = world.object(id)) walk(*o);
}

// What a scene file says under "settings": {"navigation": {...}}.
struct NavigationSettings : NavBakeSettings {
    // Also applies when the scene has agents but no navigation settings.
    int maxAgents = 256;
    static void describe(Describe<NavigationSettings>& d) {
        d.field("cellSize", &NavigationSettings::cellSize)
            .field("cellHeight", &NavigationSettings::cellHeight)
            .field("agentRadius", &NavigationSettings::agentRadius)
            .field("agentHeight", &NavigationSettings::agentHeight)
            .field("agentMaxClimb", &NavigationSettings::agentMaxClimb)
            .field("agentMaxSlope", &NavigationSettings::agentMaxSlope)
            .field("maxAgents", &NavigationSettings::maxAgents);
    }
};

}  // namespace

void bakeNavigation(Scene& scene, const nlohmann::json& settings, LoadContext& ctx) {
    World& world = ctx.world();
    bool hasAgents = false;
    auto findAgents = [&](SceneObject& o) {
        const NavMeshAgent* agent = o.getComponent<NavMeshAgent>();
        if (!agent) return;
        hasAgents = true;
        // Where a character may stand is found in rings a radius apart: a negative one never ends.
        const std::pair<const char*, float> sizes[] = {{"radius", agent->radius},
                                                       {"height", agent->height}};
        for (const auto& [name, value] : sizes)
            if (!(value >= 0.0f && value <= 1000.0f)) {
                ctx.object = &o;
                ctx.objectPath = o.path();
                ctx.component = "NavMeshAgent";
                ctx.field = name;
                ctx.fail("a size from 0 to 1000 m", value);
            }
    };
    visit(world, scene.roots(), findAgents);
    visit(world, scene.templates(), findAgents);
    const bool configured = settings.contains("navigation");
    if (!configured && !hasAgents) return;

    NavigationSettings nav;
    if (configured) {
        ctx.field = "settings.navigation";
        FieldCodec<NavigationSettings>::read(settings["navigation"], nav, ctx);
        if (!(nav.cellSize >= 0.05f) || !(nav.cellHeight >= 0.01f) || nav.maxAgents < 1 ||
            nav.maxAgents > 4096) {
            ctx.field = "settings.navigation";
            ctx.fail(
                "cellSize of 0.05 or more, cellHeight of 0.01 or more and maxAgents from 1 to 4096",
                settings["navigation"]);
        }
        // Recast turns these into whole cells; a negative size has no meaning there, and a huge one
        // no cell count.
        const std::pair<const char*, float> sizes[] = {{"agentRadius", nav.agentRadius},
                                                       {"agentHeight", nav.agentHeight},
                                                       {"agentMaxClimb", nav.agentMaxClimb}};
        for (const auto& [name, value] : sizes)
            if (!(value >= 0.0f && value <= 1000.0f)) {
                ctx.field = std::string("settings.navigation.") + name;
                ctx.fail("a size from 0 to 1000 m", settings["navigation"][name]);
            }
        if (!(nav.agentMaxSlope >= 0.0f && nav.agentMaxSlope <= 90.0f)) {
            ctx.field = "settings.navigation.agentMaxSlope";
            ctx.fail("an angle from 0 to 90 degrees", settings["navigation"]["agentMaxSlope"]);
        }
    }
    const NavBakeSettings& bake = nav;
    const int maxAgents = nav.maxAgents;

    // The walkable geometry: solid colliders of switched-on objects that physics never moves (a
    // collider beside a character mover walks with it).
    std::vector<glm::vec3> triangles;
    visit(world, scene.roots(), [&](SceneObject& o) {
        if (!switchedOn(o) || o.getComponent<RigidBody>() || o.getComponent<CharacterBody>())
            return;
        for (const auto& c : o.components())
            if (auto* col = dynamic_cast<Collider*>(c.get());
                col && col->enabled() && !col->isTrigger())
                col->appendTriangles(triangles);
    });
    try {
        // Baked once: the tile is kept beside the scene's file (nav_cache.h).
        const std::string cache = ctx.onDisk ? ctx.file() + ".navmesh" : std::string();
        Navigation::setMesh(scene, loadOrBakeNavMesh(triangles, bake, cache), maxAgents);
    } catch (const NavMeshError& e) {
        Log::warning("scene '" + scene.name() + "' has no navigation mesh: " + e.what());
    }
}

}  // namespace engine
