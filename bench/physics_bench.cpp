// Physics and navigation costs through the engine's own components, each beside the same work done
// on raw Bullet / raw Detour in the same run, so the engine layer's overhead shows as a ratio.
//
//   physics_bench                         Google Benchmark: falling boxes, ray casts, overlaps
//   physics_bench --bench chase --mode kinematic|rigid --n N [--raw [--general-casts]] [--frames F]
//                                         N capsules chasing a moving target over a navmesh
//   physics_bench --bench fight --n N [--raw [--general-casts]] [--frames F]
//                                         a play frame: N enemies close in, look and shoot
//                                         (fight_bench.cpp)
// Both run 50 untimed steps, then F timed ones (1,000 unless given; fewer for profiling runs).
// --general-casts gives the raw mover Bullet's general cast for every sweep, to show what the
// exact casts are worth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "bench_world.h"
#include "fight_bench.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/capsule_mover.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"

namespace {

using namespace bench;

glm::vec3 boxPosition(int i) {
    return {(i % 10) * 1.5f - 7.0f, 1.0f + (i / 100) * 1.5f, ((i / 10) % 10) * 1.5f - 7.0f};
}

// ---------------------------------------------------------------- 1,000 boxes falling and settling

void BM_EngineBoxesFalling(benchmark::State& state) {
    EngineScene s;
    s.floor({50, 0.5f, 50}, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        auto& o = s.object("Box", boxPosition(i));
        o.addComponent<engine::BoxCollider>();
        o.addComponent<engine::RigidBody>();
    }
    for (auto _ : state) s.game->step(kDt);
    state.counters["bodies"] = static_cast<double>(s.game->physics().bodyCount());
}
// The count is fixed because the cost of a step changes as the boxes fall and settle. Left to
// choose its own count, the library could time different stretches of the fall for the engine and
// for raw Bullet, and the ratio would mean nothing.
BENCHMARK(BM_EngineBoxesFalling)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_RawBulletBoxesFalling(benchmark::State& state) {
    RawWorld w;
    w.floor({50, 0.5f, 50}, 0.0f);
    w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p = boxPosition(i);
        w.body(w.shapes.back().get(), 1.0f, {p.x, p.y, p.z});
    }
    // With zero substeps Bullet takes exactly one step of the given length, with no accumulator
    // and no interpolation.
    for (auto _ : state) w.world.stepSimulation(kDt, 0, kDt);
}
BENCHMARK(BM_RawBulletBoxesFalling)->Iterations(300)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- queries among 1,000 bodies

glm::vec3 scattered(int i) {
    // Repeatable scatter without a random generator. The moduli 61, 7 and 59 are distinct primes,
    // so a position comes back only after 61 * 7 * 59 = 25,193 indexes and 1,000 bodies never
    // coincide. i = 10 gives 370 % 61 = 4, 130 % 7 = 4 and 530 % 59 = 58, which is (-26, 4.5, 29).
    return {float((i * 37) % 61) - 30.0f, 0.5f + float((i * 13) % 7), float((i * 53) % 59) - 29.0f};
}

void addScatteredEngine(EngineScene& s) {
    for (int i = 0; i < 1000; ++i) {
        auto& o = s.object("Body", scattered(i));
        // Odd indexes are spheres and even ones boxes, the same split as in addScatteredRaw; both
        // worlds must hold the same bodies for their hit counts to be comparable.
        if (i % 2)
            o.addComponent<engine::SphereCollider>();
        else
            o.addComponent<engine::BoxCollider>();
    }
    // One step before the timed loop, so the first step's work on 1,000 new objects is not charged
    // to the queries.
    s.game->step(kDt);
}

void addScatteredRaw(RawWorld& w) {
    w.shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    w.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    // The sphere was pushed first, so it is the last but one. The pointers stay good when the
    // vector grows, since it moves the owners and not the shapes.
    btCollisionShape* sphere = w.shapes[w.shapes.size() - 2].get();
    btCollisionShape* box = w.shapes.back().get();
    for (int i = 0; i < 1000; ++i) {
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(i % 2 ? sphere : box);
        btTransform t;
        t.setIdentity();
        const glm::vec3 p = scattered(i);
        t.setOrigin({p.x, p.y, p.z});
        // The transform goes in before the object is added, because Bullet computes the broadphase
        // box from it at that moment.
        co->setWorldTransform(t);
        w.world.addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // The world keeps a bare pointer, so ownership moves to w.objects, which has to keep the
        // body alive as long as the world uses it.
        w.objects.push_back(std::move(co));
    }
    w.world.updateAabbs();
}

// 1,000 rays fan out over 999 * 0.0061 = 6.09 radians, a little short of a full turn, and dip
// slightly: over 80 m a ray falls about 4 m, from y = 3 to about y = -1.
glm::vec3 rayDirection(int i) {
    const float a = static_cast<float>(i) * 0.0061f;
    return glm::normalize(glm::vec3(std::cos(a), -0.05f, std::sin(a)));
}

void BM_Engine1000RayCasts(benchmark::State& state) {
    EngineScene s;
    addScatteredEngine(s);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            engine::RaycastHit hit;
            hits += s.game->physics().raycast({0, 3, 0}, rayDirection(i), 80.0f, hit);
        }
    }
    // Hits per batch of 1,000 rays. This should be compared with the raw benchmark's counter
    // before the times are, since a ratio is fair only if both found about the same.
    state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Engine1000RayCasts)->Unit(benchmark::kMicrosecond);

void BM_RawBullet1000RayCasts(benchmark::State& state) {
    RawWorld w;
    addScatteredRaw(w);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Bullet takes two end points instead of a direction and a length, so the unit
            // direction is stretched to 80 m and added to the origin at y = 3.
            const glm::vec3 d = rayDirection(i) * 80.0f;
            const btVector3 from(0, 3, 0), to(d.x, 3 + d.y, d.z);
            // A new callback for each ray: it remembers the closest hit fraction so far, and a
            // reused one would discard farther hits of the next ray.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
    }
    state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawBullet1000RayCasts)->Unit(benchmark::kMicrosecond);

// Centres lie 0.36 m to the side of an existing body, so a 3 m sphere there always has something
// to find. i = 0 takes body 3 at (20, 4.5, 12) and gives (20.3, 4.5, 12.2); i = 99 takes body 696,
// still within the 1,000.
glm::vec3 overlapCentre(int i) {
    return scattered(i * 7 + 3) + glm::vec3(0.3f, 0.0f, 0.2f);
}

void BM_Engine100SphereOverlaps(benchmark::State& state) {
    EngineScene s;
    addScatteredEngine(s);
    size_t found = 0;
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            found += s.game->physics().overlapSphere(overlapCentre(i), 3.0f).size();
    state.counters["found"] = found / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Engine100SphereOverlaps)->Unit(benchmark::kMicrosecond);

// Turns Bullet's contact points into a list of distinct objects, to match a query that returns
// what overlaps. Bullet may report several points for one pair, hence the search before adding.
struct RawOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::vector<const btCollisionObject*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance means the surfaces are still apart, so the point is no overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either side of the pair; the other side is the body found.
        const btCollisionObject* o =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return 0;
    }
};

void BM_RawBullet100SphereOverlaps(benchmark::State& state) {
    RawWorld w;
    addScatteredRaw(w);
    btSphereShape sphere(3.0f);
    // The probe is never added to the world. contactTest works from its shape and transform alone,
    // so it cannot turn up in its own results or in the broadphase.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            btTransform t;
            t.setIdentity();
            const glm::vec3 c = overlapCentre(i);
            t.setOrigin({c.x, c.y, c.z});
            probe.setWorldTransform(t);
            // Made afresh for each sphere, so one query's finds do not hide or add to those of the
            // next.
            RawOverlap cb;
            cb.probe = &probe;
            w.world.contactTest(&probe, cb);
            found += cb.found.size();
        }
    }
    state.counters["found"] = found / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawBullet100SphereOverlaps)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the chase

struct ChaseOptions {
    // True lets the solver push dynamic bodies by velocity; false moves kinematic capsules by
    // sweeps.
    bool rigid = false;
    bool raw = false;
    bool generalCasts = false;  // raw only: the mover on Bullet's general casts alone
    int n = 100;
    int frames = 1000;  // timed steps, after the untimed ones
};

// kCylinder is the straight part of the capsule without its caps, so the full height is 1.0 + 2 *
// 0.4 = 1.8 m. An agent counts a corner as reached within kSkip and stops within kStand of the
// target.
constexpr float kRadius = 0.4f, kCylinder = 1.0f, kSpeed = 4.0f, kSkip = 0.3f, kStand = 1.5f,
                kGravity = 9.8f;
// Enough for each agent to re-plan five times before timing starts, since plans come every tenth
// step.
constexpr int kWarmup = 50;

// A circle of 30 m radius at 0.002 radians, or 0.06 m, a step. It depends on the step number
// alone, so the engine and raw runs chase the same target; the default 1,050 steps cover about a
// third of the circle.
glm::vec3 targetAt(int f) {
    return {30.0f * std::cos(0.002f * f), 0.0f, 30.0f * std::sin(0.002f * f)};
}

// A centred square grid with 2 m spacing, its side the root of n rounded up. For n = 100 the side
// is 10 and k = 0 starts at (-9, 0.91, -9); for n = 20 the side is 5 and the last row stays empty.
// The height is half a capsule, 0.9, plus 1 cm of clearance.
glm::vec3 startOf(int k, int n) {
    const int s = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    return {((k % s) - (s - 1) / 2.0f) * 2.0f, 0.91f, ((k / s) - (s - 1) / 2.0f) * 2.0f};
}

// The flat 200 x 200 m navmesh of 20 x 20 square polygons, handed to Detour as polygons.
std::shared_ptr<engine::NavMesh> chaseMesh() {
    std::vector<glm::vec3> vertices;
    for (int z = 0; z <= 20; ++z)
        for (int x = 0; x <= 20; ++x)
            vertices.emplace_back(x * 10.0f - 100.0f, 0.0f, z * 10.0f - 100.0f);
    // Index of a grid corner, with 21 vertices to a row: v(2, 1) = 23.
    auto v = [](int x, int z) { return z * 21 + x; };
    std::vector<std::vector<int>> polygons;
    // All squares wind the same way and name shared vertices by the same index, so two neighbours
    // run along their common edge in opposite directions.
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 20; ++x)
            polygons.push_back({v(x, z), v(x, z + 1), v(x + 1, z + 1), v(x + 1, z)});
    engine::NavBakeSettings agent;
    agent.agentRadius = kRadius;
    agent.agentHeight = 1.8f;
    return engine::NavMesh::fromPolygons(vertices, polygons, 0.5f, 0.1f, agent);
}

// What one agent steers by: its corners, re-planned every tenth step.
struct Steering {
    std::vector<glm::vec3> corners;
    // Index of the first corner not yet reached. It belongs to the current corners and has to go
    // back to 0 whenever they are replaced.
    size_t next = 0;
    // Horizontal velocity towards the next waypoint, skipping those already reached.
    glm::vec3 velocity(const glm::vec3& at, const glm::vec3& target) {
        // Distances are measured on the ground plane. The agent's position is its capsule centre,
        // about 0.9 m above the corners, so a 3D distance would never fall below kSkip.
        const glm::vec2 here(at.x, at.z);
        // Tested against the target itself before any corner, so an agent close enough stops even
        // with corners left on its path.
        if (glm::length(glm::vec2(target.x, target.z) - here) <= kStand) return glm::vec3(0.0f);
        // A loop, as several corners may be within reach at once. Detour's straight path begins at
        // the start point, so a fresh plan usually loses its first corner here.
        while (next < corners.size() &&
               glm::length(glm::vec2(corners[next].x, corners[next].z) - here) <= kSkip)
            ++next;
        // With no corners left, or none found, the agent heads straight for the live target, which
        // may have moved up to 9 * 0.06 = 0.54 m since the plan.
        const glm::vec3 aim = next < corners.size() ? corners[next] : target;
        glm::vec2 d = glm::vec2(aim.x, aim.z) - here;
        // Normalizing a zero vector would put NaN into the velocity and from there into the
        // position.
        if (glm::dot(d, d) < 1e-12f) return glm::vec3(0.0f);
        d = glm::normalize(d) * kSpeed;
        // The second component of the 2D vector is world z.
        return {d.x, 0.0f, d.y};
    }
};

// Time and number of path queries, kept apart from the frame time so that navigation can be told
// from movement.
struct NavClock {
    double ms = 0.0;
    long queries = 0;
};

// The chase on the engine: scene objects with a capsule mover or rigid body, steered on the
// engine's navmesh by a component that runs in the fixed step.
class Chaser : public engine::Component {
    COMPONENT(Chaser)
public:
    // Shared by all chasers and set by chaseOnEngine before the first plan. The clock and mesh
    // pointers refer to that function's own objects, so chasers may plan only while it runs.
    static inline int step = 0;
    static inline NavClock* navClock = nullptr;
    static inline engine::NavMesh* mesh = nullptr;
    // Position in the start grid; it also staggers re-planning.
    int index = 0;
    float verticalSpeed = 0.0f;
    Steering steering;
    // chaseOnEngine sets exactly one of mover and body, and fixedUpdate picks its branch by
    // whether mover is null.
    engine::CharacterBody* mover = nullptr;
    engine::RigidBody* body = nullptr;

    void plan(const glm::vec3& target) {
        // The start is put on the mesh's plane at y = 0, since the transform is at the capsule's
        // centre. The clock covers just the path query.
        const glm::vec3 p = transform().position();
        const auto t0 = Clock::now();
        mesh->straightPath({p.x, 0.0f, p.z}, target, steering.corners);
        navClock->ms += msSince(t0);
        ++navClock->queries;
        steering.next = 0;
    }

protected:
    void fixedUpdate() override {
        const glm::vec3 target = targetAt(step);
        // Spreads the queries out: with 100 agents ten re-plan in each step instead of all at once
        // in every tenth. Agent 3 plans at steps 7, 17, 27.
        if ((step + index) % 10 == 0) plan(target);
        const glm::vec3 v = steering.velocity(transform().position(), target);
        if (mover) {
            // The mover has no dynamics of its own here, so gravity is integrated by hand. It is
            // applied on the ground too, which presses the capsule down so that the floor is found
            // again; the reset after landing stops the speed from building up while standing.
            verticalSpeed -= kGravity * kDt;
            mover->Move({v.x * kDt, verticalSpeed * kDt, v.z * kDt});
            if (mover->isGrounded()) verticalSpeed = 0.0f;
        } else {
            // Only the horizontal part is steered. Overwriting y would cancel gravity and the
            // solver's contact response.
            body->setVelocity({v.x, body->velocity().y, v.z});
        }
    }
};
void Chaser::describe(engine::Describe<Chaser>&) {}

struct ChaseResult {
    std::vector<double> frameMs;
    double setupMs = 0.0;
    NavClock nav;
    // Agent positions after the last step, from which runChase derives the mean distance and the
    // checksum.
    std::vector<glm::vec3> finals;
};

ChaseResult chaseOnEngine(const ChaseOptions& o) {
    ChaseResult r;
    const auto t0 = Clock::now();
    EngineScene s;
    s.floor({100, 0.5f, 100}, 0.0f);
    auto mesh = chaseMesh();
    engine::Navigation::setMesh(*s.scene, mesh);
    Chaser::mesh = mesh.get();
    Chaser::navClock = &r.nav;
    // The first plans and the first steering must see step 0, as in the raw loop.
    Chaser::step = 0;
    std::vector<Chaser*> chasers;
    for (int k = 0; k < o.n; ++k) {
        auto& obj = s.object("Agent", startOf(k, o.n));
        auto* c = obj.addComponent<Chaser>();
        c->index = k;
        if (o.rigid) {
            auto* cap = obj.addComponent<engine::CapsuleCollider>();
            cap->setRadius(kRadius);
            // The collider takes the full height of 1.8 m, while btCapsuleShape in chaseRaw takes
            // only the 1.0 m between the cap centres. Both describe the same capsule.
            cap->setHeight(kCylinder + 2 * kRadius);
            c->body = obj.addComponent<engine::RigidBody>();
            c->body->setMass(70.0f);
            c->body->setFreezeRotation(true);
            // Sleeping bodies would make steps cheaper once agents stand still; the raw version
            // turns sleep off as well.
            c->body->setCanSleep(false);
        } else {
            c->mover = obj.addComponent<engine::CharacterBody>();
            c->mover->setRadius(kRadius);
            c->mover->setHeight(kCylinder + 2 * kRadius);
            c->mover->stepOffset = 0.3f;
        }
        s.game->physics().markDirty(obj);
        // A first plan for everyone. Without it the nine tenths of agents not due at step 0 would
        // steer without corners until their turn came.
        c->plan(targetAt(0));
        chasers.push_back(c);
    }
    // Drops the setup plans from the query figures; their time stays in setupMs.
    r.nav = {};
    r.setupMs = msSince(t0);
    for (int f = 0; f < kWarmup + o.frames; ++f) {
        // Set before the engine steps, because fixedUpdate reads it for the target and the
        // re-planning turn.
        Chaser::step = f;
        const auto t = Clock::now();
        s.game->step(kDt);
        if (f >= kWarmup) r.frameMs.push_back(msSince(t));
        // Cleared after the last warm-up step, so the query figures cover the same steps as
        // frameMs.
        if (f == kWarmup - 1) r.nav = {};
    }
    for (Chaser* c : chasers) r.finals.push_back(c->transform().position());
    return r;
}

// The same chase on raw Bullet and raw Detour calls.
ChaseResult chaseRaw(const ChaseOptions& o) {
    ChaseResult r;
    const auto t0 = Clock::now();
    RawWorld w;
    w.floor({100, 0.5f, 100}, 0.0f);
    auto mesh = chaseMesh();
    dtNavMeshQuery& query = mesh->query();
    const dtQueryFilter& filter = mesh->filter();
    // Room for 2,048 polygons on a mesh of 400, so a path is never cut short. The buffers are
    // shared by all plans to keep allocation out of the timing.
    std::vector<dtPolyRef> path(2048);
    std::vector<float> straight(256 * 3);
    auto plan = [&](const glm::vec3& from, const glm::vec3& to, Steering& st) {
        const auto t = Clock::now();
        const float ext[3] = {2, 4, 2};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        // Both ends are first snapped to the nearest polygon within a box reaching 2 m sideways
        // and 4 m up and down. findPath then gives the corridor of polygons, and findStraightPath
        // pulls it tight into corners.
        query.findNearestPoly(&from.x, ext, &filter, &a, pa);
        query.findNearestPoly(&to.x, ext, &filter, &b, pb);
        int count = 0, n = 0;
        query.findPath(a, b, pa, pb, &filter, path.data(), &count, 2048);
        query.findStraightPath(pa, pb, path.data(), count, straight.data(), nullptr, nullptr, &n,
                               256);
        st.corners.clear();
        for (int i = 0; i < n; ++i)
            st.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
        st.next = 0;
        r.nav.ms += msSince(t);
        ++r.nav.queries;
    };
    w.shapes.push_back(std::make_unique<btCapsuleShape>(kRadius, kCylinder));
    auto* capsule = static_cast<btCapsuleShape*>(w.shapes.back().get());
    std::vector<btCollisionObject*> bodies;
    // steering, vy and bodies are parallel arrays indexed by agent.
    std::vector<Steering> steering(static_cast<size_t>(o.n));
    std::vector<float> vy(static_cast<size_t>(o.n), 0.0f);
    for (int k = 0; k < o.n; ++k) {
        const glm::vec3 p = startOf(k, o.n);
        if (o.rigid) {
            btRigidBody* b = w.body(capsule, 70.0f, {p.x, p.y, p.z});
            // No rotation from contacts, so the capsule stays upright like the engine's frozen
            // one.
            b->setAngularFactor(0.0f);
            b->setActivationState(DISABLE_DEACTIVATION);
            bodies.push_back(b);
        } else {
            auto co = std::make_unique<btCollisionObject>();
            co->setCollisionShape(capsule);
            btTransform t;
            t.setIdentity();
            t.setOrigin({p.x, p.y, p.z});
            co->setWorldTransform(t);
            co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            co->setActivationState(DISABLE_DEACTIVATION);
            w.world.addCollisionObject(
                co.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            w.objects.push_back(std::move(co));
            // Read back from w.objects, because co is empty after the move.
            bodies.push_back(w.objects.back().get());
        }
        plan({p.x, 0.0f, p.z}, targetAt(0), steering[static_cast<size_t>(k)]);
    }
    r.nav = {};
    r.setupMs = msSince(t0);
    engine::CapsuleMove move;
    move.stepOffset = 0.3f;
    move.exactCasts = !o.generalCasts;
    for (int f = 0; f < kWarmup + o.frames; ++f) {
        const auto t = Clock::now();
        const glm::vec3 target = targetAt(f);
        for (int k = 0; k < o.n; ++k) {
            btCollisionObject* co = bodies[static_cast<size_t>(k)];
            const btVector3& o3 = co->getWorldTransform().getOrigin();
            const glm::vec3 p(o3.x(), o3.y(), o3.z());
            Steering& st = steering[static_cast<size_t>(k)];
            // The same stagger as in Chaser::fixedUpdate; changing one without the other would
            // give the two runs different plans.
            if ((f + k) % 10 == 0) plan({p.x, 0.0f, p.z}, target, st);
            const glm::vec3 v = st.velocity(p, target);
            if (o.rigid) {
                auto* b = static_cast<btRigidBody*>(co);
                b->setLinearVelocity({v.x, b->getLinearVelocity().y(), v.z});
            } else {
                float& s = vy[static_cast<size_t>(k)];
                s -= kGravity * kDt;
                // moveCapsule is given a displacement and returns where the capsule ends up.
                // Writing that into the object is left to the lines below.
                const engine::CapsuleMoveResult m = engine::moveCapsule(
                    w.world, co, *capsule, p, {v.x * kDt, s * kDt, v.z * kDt}, move);
                if (m.grounded) s = 0.0f;
                btTransform tr;
                tr.setIdentity();
                tr.setOrigin({m.position.x, m.position.y, m.position.z});
                co->setWorldTransform(tr);
                // Agents move one after another and this mode never steps the world, so the
                // broadphase box has to follow at once. Otherwise casts by later agents would
                // search around the old place.
                w.world.updateSingleAabb(co);
            }
        }
        // Rigid capsules move here, after all velocities are set. Kinematic ones have already been
        // placed by hand.
        if (o.rigid) w.world.stepSimulation(kDt, 0, kDt);
        if (f >= kWarmup) r.frameMs.push_back(msSince(t));
        if (f == kWarmup - 1) r.nav = {};
    }
    for (btCollisionObject* co : bodies) {
        const btVector3& p = co->getWorldTransform().getOrigin();
        r.finals.emplace_back(p.x(), p.y(), p.z());
    }
    return r;
}

int runChase(const ChaseOptions& o) {
    const ChaseResult r = o.raw ? chaseRaw(o) : chaseOnEngine(o);
    // A sorted copy for the median and p95. With 1,000 frames they are entries 500 and 950; with
    // one frame both are entry 0.
    std::vector<double> sorted = r.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double v : r.frameMs) total += v;
    // The target of the last step taken, number 1,049 by default, which is the one the final
    // positions were steering for.
    const glm::vec3 target = targetAt(kWarmup + o.frames - 1);
    double dist = 0.0;
    // Summed in double so that float rounding does not blur the checksum, which shows whether two
    // runs ended in the same place.
    glm::dvec3 sum(0.0);
    for (const glm::vec3& p : r.finals) {
        dist += glm::length(glm::vec2(p.x - target.x, p.z - target.z));
        sum += glm::dvec3(p);
    }
    std::printf(
        "RESULT mode=%s%s n=%d frames=%d wall_ms_per_frame=%.4f median_frame_ms=%.4f "
        "p95_frame_ms=%.4f "
        "nav_ms_per_frame=%.4f nav_us_per_query=%.3f setup_ms=%.2f mean_dist=%.3f "
        "checksum=%.4f,%.4f,%.4f\n",
        o.raw ? (o.generalCasts ? "raw-general-" : "raw-") : "", o.rigid ? "rigid" : "kinematic",
        o.n, o.frames, total / o.frames, sorted[sorted.size() / 2],
        sorted[sorted.size() * 95 / 100], r.nav.ms / o.frames,
        r.nav.queries ? r.nav.ms * 1000.0 / r.nav.queries : 0.0, r.setupMs,
        dist / static_cast<double>(r.finals.size()), sum.x, sum.y, sum.z);
    return 0;
}

}  // namespace

DEFINE_COMPONENT(Chaser)

int main(int argc, char** argv) {
    bool chase = false, fight = false, modeGiven = false;
    ChaseOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and advances the loop's i past it, so a value is not then read
        // as an option. A missing value ends the program with code 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "physics_bench: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--bench") {
            const std::string which = value();
            if (which != "chase" && which != "fight") {
                std::fprintf(stderr,
                             "physics_bench: unknown benchmark '%s' (there are: chase, fight)\n",
                             which.c_str());
                return 2;
            }
            // Both flags are written, so if --bench is repeated the last one counts.
            chase = which == "chase";
            fight = which == "fight";
        } else if (a == "--mode") {
            const std::string mode = value();
            if (mode != "kinematic" && mode != "rigid") {
                std::fprintf(stderr, "physics_bench: --mode is kinematic or rigid, not '%s'\n",
                             mode.c_str());
                return 2;
            }
            o.rigid = mode == "rigid";
            modeGiven = true;
        } else if (a == "--n" || a == "--frames") {
            const std::string n = value();
            char* end = nullptr;
            const long v = std::strtol(n.c_str(), &end, 10);
            // Trailing text such as 12x leaves end short of the terminator. An empty value parses
            // as 0 and an overflowing one as the largest long, so the range test rejects both. The
            // minimum of 1 also keeps the averages from dividing by zero.
            if (!end || *end || v < 1 || v > 100000) {
                std::fprintf(stderr,
                             "physics_bench: %s takes a whole number from 1 to 100000, not '%s'\n",
                             a.c_str(), n.c_str());
                return 2;
            }
            (a == "--n" ? o.n : o.frames) = static_cast<int>(v);
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--general-casts") {
            o.generalCasts = true;
        } else if (chase || fight) {
            // An error only once --bench has been seen. Before that an unknown option is passed
            // over, as it may be a flag for Google Benchmark.
            std::fprintf(stderr, "physics_bench: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    // Combinations are checked after the loop, so options may come in either order.
    if (fight && modeGiven) {
        std::fprintf(stderr, "physics_bench: --mode is for the chase; the fight has one mode\n");
        return 2;
    }
    if (o.generalCasts && !o.raw) {
        std::fprintf(stderr, "physics_bench: --general-casts goes with --raw\n");
        return 2;
    }
    // Filled by position, in the order n, raw, frames, generalCasts. The values come from
    // ChaseOptions, so without --n the fight has 100 enemies and not the 20 of FightOptions.
    if (fight) return bench::runFight({o.n, o.raw, o.frames, o.generalCasts});
    if (chase) return runChase(o);
    // The loop above left argc and argv untouched, so the library sees its flags in full.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
