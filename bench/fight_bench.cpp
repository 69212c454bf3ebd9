// The fight: N enemies close in on a player walking a circle in a 100 m arena with twelve cover
// blocks. Each step the player moves first, then each enemy in turn: it re-plans a straight path
// on the navigation mesh every tenth step, walks at 3.5 m/s until 8 m from the player, checks line
// of sight every fifth step and, seeing the player within 25 m, fires a ray of 30 m with a
// hashed spread of up to 0.05 rad either side, twice a second at most.
//
// The enemy-AI layer does not perceive or shoot yet, so the enemies here are a bench-only
// component over the engine's own parts: capsule movers, the navigation mesh given as polygons
// and the physics world's ray casts. --raw does the same on raw Bullet and raw Detour calls.
#include "fight_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/rotate_vector.hpp>

#include "bench_world.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/capsule_mover.h"
#include "platform/physics/character_body.h"
#include "platform/reflect/describe.h"

namespace bench {
namespace {

// Metres and metres per second squared. The eye at 1.6 lies inside the 1.8 m capsule, which the
// sight rays rely on.
constexpr float kRadius = 0.4f, kHeight = 1.8f, kEye = 1.6f, kGravity = 9.8f;
// Walking speed, the distance at which an enemy stops closing in, and how near a path corner must
// be to count as reached.
constexpr float kSpeed = 3.5f, kHold = 8.0f, kSkip = 0.3f;
// kSpread is the whole width of the fan, so a shot turns at most half of it to either side.
constexpr float kFireRange = 25.0f, kShotRange = 30.0f, kSpread = 0.1f;
constexpr double kCooldown = 0.5;
// The circle is walked at 6 * 0.5 = 3 m/s, exactly the player's top speed, so it can keep up but
// has little in hand to recover lost ground.
constexpr float kPlayerRadius = 6.0f, kPlayerTurn = 0.5f, kPlayerSpeed = 3.0f;
// Counted in steps. The warm-up steps run the full fight but are neither timed nor tallied.
constexpr int kRepath = 10, kLookEvery = 5, kWarmup = 50;
// The grid has to cover the arena exactly: 20 cells of 5 m make the 100 m between -kHalf and
// kHalf.
constexpr float kCell = 5.0f, kHalf = 50.0f, kBlockHeight = 3.0f;
constexpr int kCells = 20;
// Cell pairs, x index first, then z. The nearest blocks start 10 m from the centre, which leaves
// the player's 6 m circle clear.
constexpr int kBlocks[12][2] = {{5, 5}, {5, 14},  {14, 5}, {14, 14}, {9, 3}, {10, 16},
                                {3, 9}, {16, 10}, {7, 10}, {12, 9},  {9, 7}, {10, 12}};

bool blocked(int i, int j) {
    for (const auto& b : kBlocks)
        if (b[0] == i && b[1] == j) return true;
    return false;
}

// At floor height; callers raise it themselves. Cell (5, 5) gives -50 + 25 + 2.5 = -22.5 on both
// axes.
glm::vec3 cellCentre(int i, int j) {
    return {-kHalf + kCell * i + kCell * 0.5f, 0.0f, -kHalf + kCell * j + kCell * 0.5f};
}

// The player's goal at step f: a point on its circle.
glm::vec3 playerGoal(int f) {
    // Uses f + 1 because the goal is where the player should be when step f ends, not when it
    // begins.
    const float t = static_cast<float>(f + 1) * kDt;
    return {kPlayerRadius * std::cos(kPlayerTurn * t), 0.0f,
            kPlayerRadius * std::sin(kPlayerTurn * t)};
}

// Its level velocity towards that goal: the whole way in one step, at most 3 m/s.
glm::vec3 playerVelocity(const glm::vec3& feet, int f) {
    const glm::vec3 goal = playerGoal(f);
    glm::vec3 v(goal.x - feet.x, 0.0f, goal.z - feet.z);
    v /= kDt;
    // A player already on its goal has length 0 and skips this branch, so normalize is not given a
    // zero vector.
    if (glm::length(v) > kPlayerSpeed) v = glm::normalize(v) * kPlayerSpeed;
    return v;
}

// Feet on rings from 46 m inwards, 1.5 m apart, each holding floor(2 pi r / 1.2) points.
std::vector<glm::vec3> spawnPoints(int count) {
    std::vector<glm::vec3> out;
    for (double r = 46.0; static_cast<int>(out.size()) < count; r -= 1.5) {
        // The 46 m ring holds 240 points and the next, at 44.5 m, holds 233. For 300 enemies the
        // outer ring fills up and the other 60 stand along about a quarter of the second, since
        // the spacing comes from the ring's capacity and not from how many are left.
        const int capacity = static_cast<int>(std::floor(2.0 * M_PI * r / 1.2));
        for (int s = 0; s < capacity && static_cast<int>(out.size()) < count; ++s) {
            const double a = 2.0 * M_PI * s / capacity;
            out.emplace_back(static_cast<float>(r * std::cos(a)), 0.0f,
                             static_cast<float>(r * std::sin(a)));
        }
    }
    return out;
}

// The free cells as quads, handed to Detour as they are so both engines plan on the same mesh.
std::shared_ptr<engine::NavMesh> arenaMesh() {
    std::vector<glm::vec3> vertices;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i)
            vertices.emplace_back(-kHalf + i * kCell, 0.0f, -kHalf + j * kCell);
    // Each row has one more corner than it has cells, 21 in all, so corner (2, 1) is vertex 23.
    // Neighbouring quads name the same vertices along their common edge.
    auto v = [](int i, int j) { return j * (kCells + 1) + i; };
    std::vector<std::vector<int>> polygons;
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i)
            if (!blocked(i, j))
                polygons.push_back({v(i, j), v(i, j + 1), v(i + 1, j + 1), v(i + 1, j)});
    engine::NavBakeSettings agent;
    agent.agentRadius = kRadius;
    agent.agentHeight = kHeight;
    return engine::NavMesh::fromPolygons(vertices, polygons, 0.5f, 0.1f, agent);
}

// Height is ignored, so small differences in how capsules rest on the floor do not affect ranges
// or waypoint checks.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// What one enemy knows between steps, and the rules it follows, shared by both sides.
struct Enemy {
    // Sets the steps on which this enemy plans and looks, and feeds the hash for its spread, so
    // both sides must number enemies alike.
    int index = 0;
    std::vector<glm::vec3> path;
    // Starts at 1 because path[0] is the point the path was planned from.
    size_t next = 1;
    float verticalSpeed = 0.0f;
    // Holds the result of the last look, so it can be up to four steps old when a shot is decided.
    bool sees = false;
    // Seconds until the next shot is allowed. It keeps falling below zero while there is nothing
    // to shoot at, so an enemy that has waited fires as soon as it sees the player in range.
    double cooldown = 0.0;
    int64_t shotsFired = 0;

    // Level velocity for this step, given its feet and the player's.
    glm::vec3 velocity(const glm::vec3& feet, const glm::vec3& player, float d) {
        if (d <= kHold) return glm::vec3(0.0f);
        while (next < path.size() && flatDistance(path[next], feet) < kSkip) ++next;
        // With no path yet, or with every corner passed, it heads straight for the player. That
        // covers the first steps, before an enemy's turn to plan comes round.
        const glm::vec3 aim = next < path.size() ? path[next] : player;
        glm::vec2 dir(aim.x - feet.x, aim.z - feet.z);
        // Guards the normalize below, which has no direction to give for a zero vector.
        if (glm::length(dir) <= 1e-4f) return glm::vec3(0.0f);
        dir = glm::normalize(dir) * kSpeed;
        // The second component of the flat vector is z.
        return {dir.x, 0.0f, dir.y};
    }
    // The direction of its next shot: at the player's eye, turned by a hashed yaw.
    glm::vec3 shotDirection(const glm::vec3& eye, const glm::vec3& playerEye) {
        // The mask keeps the hash non-negative, so the remainder is 0 to 999. Enemy 1's first shot
        // hashes to 73856093, remainder 93, which gives (0.093 - 0.5) * 0.1 = -0.0407 rad. Only
        // the index and the shot count go in, so a run repeats exactly and both sides get the same
        // series of yaws.
        const int64_t h =
            (static_cast<int64_t>(index) * 73856093 ^ shotsFired * 19349663) & 0x7fffffff;
        ++shotsFired;
        // At the 8 m holding distance the widest yaw lands about 0.4 m to the side, one capsule
        // radius; at 25 m it is about 1.25 m, so long shots often miss.
        const float yaw = (static_cast<float>(h % 1000) / 1000.0f - 0.5f) * kSpread;
        return glm::rotateY(glm::normalize(playerEye - eye), yaw);
    }
};

struct Tally {
    long shots = 0, hits = 0, looks = 0;
};

struct FightResult {
    // One entry for each step after the warm-up.
    std::vector<double> frameMs;
    double setupMs = 0.0;
    Tally tally;
    glm::vec3 player{0.0f};
    std::vector<glm::vec3> enemies;  // feet at the end
};

// ---------------------------------------------------------------- on the engine

// What the scene's fight components share: the step, the player, the mesh and the tally.
struct Arena {
    // Written by the fight loop before each engine step; the components only read it.
    int step = 0;
    engine::SceneObject* player = nullptr;
    engine::NavMesh* mesh = nullptr;
    Tally tally;
};

class FightPlayer : public engine::Component {
    COMPONENT(FightPlayer)
public:
    // Points at a local of fightOnEngine, so it is valid only while that call runs and has to be
    // set before the first step.
    static inline Arena* arena = nullptr;
    engine::CharacterBody* mover = nullptr;

protected:
    void fixedUpdate() override {
        const glm::vec3 v = playerVelocity(transform().position(), arena->step);
        // Gravity is applied even on the ground: the small downward push lets each move find the
        // floor again. Clearing the speed once grounded keeps it from building up step after step.
        verticalSpeed_ -= kGravity * kDt;
        mover->Move(glm::vec3(v.x, verticalSpeed_, v.z) * kDt);
        if (mover->isGrounded()) verticalSpeed_ = 0.0f;
    }

private:
    float verticalSpeed_ = 0.0f;
};
void FightPlayer::describe(engine::Describe<FightPlayer>&) {}

class FightEnemy : public engine::Component {
    COMPONENT(FightEnemy)
public:
    static inline Arena* arena = nullptr;
    Enemy enemy;
    engine::CharacterBody* mover = nullptr;

protected:
    void fixedUpdate() override {
        Arena& a = *arena;
        const int k = enemy.index;
        const glm::vec3 target = a.player->transform().position();
        const glm::vec3 targetEye = target + glm::vec3(0.0f, kEye, 0.0f);
        glm::vec3 feet = transform().position();
        // Measured before the move and used afterwards for the firing range too; the raw side does
        // the same, so both decide from the same number.
        const float d = flatDistance(feet, target);
        // Adding the index spreads the planning out: a tenth of the enemies plan on any one step.
        // Enemy 3 plans at steps 7, 17 and 27, and until step 7 walks straight at the player.
        if ((a.step + k) % kRepath == 0) {
            // Both ends are put at y = 0, the height at which the mesh was made.
            a.mesh->straightPath({feet.x, 0.0f, feet.z}, {target.x, 0.0f, target.z}, enemy.path);
            enemy.next = 1;
        }
        const glm::vec3 v = enemy.velocity(feet, target, d);
        enemy.verticalSpeed -= kGravity * kDt;
        mover->Move(glm::vec3(v.x, enemy.verticalSpeed, v.z) * kDt);
        if (mover->isGrounded()) enemy.verticalSpeed = 0.0f;

        // Read again because the move has changed it: sight and shots start from the new position.
        feet = transform().position();
        const glm::vec3 eye = feet + glm::vec3(0.0f, kEye, 0.0f);
        engine::PhysicsWorld& physics = engine::subsystem<engine::PhysicsWorld>();
        if ((a.step + k) % kLookEvery == 0) {
            ++a.tally.looks;
            const glm::vec3 toPlayer = targetEye - eye;
            engine::RaycastHit hit;
            // The ray ends at the player's eye, inside the player's capsule, so with a clear line
            // the player is the first thing hit. Cover or another enemy in between is hit first
            // and blocks the view. The enemy itself is left out, since its eye is inside its own
            // capsule.
            enemy.sees = physics.raycast(eye, toPlayer, glm::length(toPlayer), hit,
                                         engine::kDefaultRaycastLayers, false, &object()) &&
                         hit.object == a.player;
        }
        enemy.cooldown -= kDt;
        if (enemy.sees && d <= kFireRange && enemy.cooldown <= 0.0) {
            enemy.cooldown = kCooldown;
            const glm::vec3 dir = enemy.shotDirection(eye, targetEye);
            engine::RaycastHit hit;
            // Counted before the cast, so shots that hit cover, another enemy or nothing are
            // included. The 30 m ray reaches past the 25 m firing limit, so range alone never
            // causes a miss.
            ++a.tally.shots;
            if (physics.raycast(eye, dir, kShotRange, hit, engine::kDefaultRaycastLayers, false,
                                &object()) &&
                hit.object == a.player)
                ++a.tally.hits;
        }
    }
};
void FightEnemy::describe(engine::Describe<FightEnemy>&) {}

// Gives player and enemies the same capsule that the raw side builds by hand.
engine::CharacterBody* addMover(engine::SceneObject& o) {
    auto* mover = o.addComponent<engine::CharacterBody>();
    mover->setRadius(kRadius);
    mover->setHeight(kHeight);
    mover->setCenter({0.0f, kHeight * 0.5f, 0.0f});  // the object stands on its feet
    mover->stepOffset = 0.0f;                        // the arena has no ledges to climb
    return mover;
}

FightResult fightOnEngine(const FightOptions& o) {
    FightResult r;
    const auto t0 = Clock::now();
    // Declared before the scene so that it is destroyed after it: the components hold a pointer to
    // it.
    Arena arena;
    FightPlayer::arena = &arena;
    FightEnemy::arena = &arena;
    EngineScene s;
    s.floor({kHalf, 0.5f, kHalf}, 0.0f);
    for (const auto& b : kBlocks)
        s.box("Cover", {kCell * 0.5f, kBlockHeight * 0.5f, kCell * 0.5f},
              cellCentre(b[0], b[1]) + glm::vec3(0.0f, kBlockHeight * 0.5f, 0.0f));
    // The shared pointer has to stay in this scope, because the arena keeps only a plain pointer
    // to the mesh.
    auto mesh = arenaMesh();
    arena.mesh = mesh.get();

    engine::SceneObject& player = s.object("Player", {kPlayerRadius, 0.0f, 0.0f});
    player.addComponent<FightPlayer>()->mover = addMover(player);
    arena.player = &player;
    std::vector<FightEnemy*> enemies;
    const std::vector<glm::vec3> spawns = spawnPoints(o.n);
    for (int k = 0; k < o.n; ++k) {
        engine::SceneObject& e = s.object("Enemy", spawns[static_cast<size_t>(k)]);
        auto* fight = e.addComponent<FightEnemy>();
        fight->enemy.index = k;
        fight->mover = addMover(e);
        enemies.push_back(fight);
    }
    r.setupMs = msSince(t0);
    for (int f = 0; f < kWarmup + o.frames; ++f) {
        // Only the counts start afresh; positions, paths and cooldowns carry on from the warm-up.
        if (f == kWarmup) arena.tally = {};
        arena.step = f;
        const auto t = Clock::now();
        // Advances by exactly one fixed step, the same time the raw loop covers in one pass.
        s.game->step(kDt);
        if (f >= kWarmup) r.frameMs.push_back(msSince(t));
    }
    r.tally = arena.tally;
    r.player = player.transform().position();
    for (FightEnemy* e : enemies) r.enemies.push_back(e->transform().position());
    return r;
}

// ---------------------------------------------------------------- on raw Bullet and Detour

class RawRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    RawRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    // Drops the shooter by its broadphase proxy, before any test against its shape; everything
    // else goes through Bullet's usual group and mask check.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* self_;
};

FightResult fightRaw(const FightOptions& o) {
    FightResult r;
    const auto t0 = Clock::now();
    RawWorld w;
    w.floor({kHalf, 0.5f, kHalf}, 0.0f);
    for (const auto& b : kBlocks) {
        const glm::vec3 c = cellCentre(b[0], b[1]);
        w.box({kCell * 0.5f, kBlockHeight * 0.5f, kCell * 0.5f}, {c.x, kBlockHeight * 0.5f, c.z});
    }
    auto mesh = arenaMesh();
    dtNavMeshQuery& query = mesh->query();
    const dtQueryFilter& filter = mesh->filter();
    // Allocated once and reused by every plan. 2048 entries are more than the 388 polygons of the
    // mesh, so a corridor always fits.
    std::vector<dtPolyRef> polys(2048);
    std::vector<float> straight(256 * 3);
    auto plan = [&](const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& path) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        path.clear();
        query.findNearestPoly(&from.x, ext, &filter, &a, pa);
        query.findNearestPoly(&to.x, ext, &filter, &b, pb);
        // Both counts start at zero, so when no route is found the path stays empty and
        // Enemy::velocity falls back to walking straight at the player.
        int count = 0, n = 0;
        // First the corridor of polygons from one end to the other, then the corner points of the
        // shortest line through it; the enemy walks those corners.
        query.findPath(a, b, pa, pb, &filter, polys.data(), &count, 2048);
        query.findStraightPath(pa, pb, polys.data(), count, straight.data(), nullptr, nullptr, &n,
                               256);
        for (int i = 0; i < n; ++i)
            path.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    };

    // Bullet wants the length between the centres of the two end caps, not the full height: 1.8 -
    // 2 * 0.4 = 1.0. All capsules share this one shape, which the world's list owns.
    w.shapes.push_back(std::make_unique<btCapsuleShape>(kRadius, kHeight - 2.0f * kRadius));
    auto* capsule = static_cast<btCapsuleShape*>(w.shapes.back().get());
    const glm::vec3 middle(0.0f, kHeight * 0.5f, 0.0f);
    auto addCapsule = [&](const glm::vec3& feet) {
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(capsule);
        btTransform t;
        t.setIdentity();
        // Bullet places a capsule by its centre, so it is raised by half its height, 0.9 m; feetOf
        // takes the same amount off again.
        t.setOrigin({feet.x, feet.y + middle.y, feet.z});
        co->setWorldTransform(t);
        co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        co->setActivationState(DISABLE_DEACTIVATION);
        // Same group as floor and cover, so capsules form no pairs with them or with one another.
        // Rays carry the default group, which this mask lets through, so they still hit.
        w.world.addCollisionObject(co.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        w.objects.push_back(std::move(co));
        return w.objects.back().get();
    };
    auto feetOf = [&](const btCollisionObject* co) {
        const btVector3& c = co->getWorldTransform().getOrigin();
        return glm::vec3(c.x(), c.y() - middle.y, c.z());
    };
    engine::CapsuleMove move;
    move.stepOffset = 0.0f;
    // The one setting that separates the two raw modes; runFight reports the general one under its
    // own name.
    move.exactCasts = !o.generalCasts;
    // Moves a capsule as the engine's mover does; true when it stands on ground afterwards.
    auto moveBy = [&](btCollisionObject* co, const glm::vec3& displacement) {
        const engine::CapsuleMoveResult m =
            engine::moveCapsule(w.world, co, *capsule, feetOf(co) + middle, displacement, move);
        btTransform t;
        t.setIdentity();
        t.setOrigin({m.position.x, m.position.y, m.position.z});
        co->setWorldTransform(t);
        // This loop never steps the Bullet world, so nothing else refreshes the broadphase box.
        // Without this call, later rays and moves would look for the capsule where it used to be.
        w.world.updateSingleAabb(co);
        return m.grounded;
    };
    // The first thing the ray from `from` to `to` hits, leaving `self` out.
    auto firstHit = [&](const glm::vec3& from, const glm::vec3& to, const btCollisionObject* self) {
        const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        RawRay ray(a, b, self);
        w.world.rayTest(a, b, ray);
        // Null when nothing is hit, which never equals the player, so callers can compare the
        // result directly.
        return ray.hasHit() ? ray.m_collisionObject : nullptr;
    };

    btCollisionObject* player = addCapsule({kPlayerRadius, 0.0f, 0.0f});
    float playerVertical = 0.0f;
    std::vector<btCollisionObject*> bodies;
    std::vector<Enemy> enemies(static_cast<size_t>(o.n));
    const std::vector<glm::vec3> spawns = spawnPoints(o.n);
    for (int k = 0; k < o.n; ++k) {
        bodies.push_back(addCapsule(spawns[static_cast<size_t>(k)]));
        // The same numbering as on the engine side, giving the same turns for planning and looking
        // and the same spread.
        enemies[static_cast<size_t>(k)].index = k;
    }
    r.setupMs = msSince(t0);
    for (int f = 0; f < kWarmup + o.frames; ++f) {
        if (f == kWarmup) r.tally = {};
        const auto t = Clock::now();
        const glm::vec3 pv = playerVelocity(feetOf(player), f);
        playerVertical -= kGravity * kDt;
        // The player moves before its position is read as the target, so every enemy in this step
        // reacts to where it now stands.
        if (moveBy(player, glm::vec3(pv.x, playerVertical, pv.z) * kDt)) playerVertical = 0.0f;
        const glm::vec3 target = feetOf(player);
        const glm::vec3 targetEye = target + glm::vec3(0.0f, kEye, 0.0f);
        for (int k = 0; k < o.n; ++k) {
            Enemy& e = enemies[static_cast<size_t>(k)];
            btCollisionObject* co = bodies[static_cast<size_t>(k)];
            glm::vec3 feet = feetOf(co);
            const float d = flatDistance(feet, target);
            if ((f + k) % kRepath == 0) {
                plan({feet.x, 0.0f, feet.z}, {target.x, 0.0f, target.z}, e.path);
                e.next = 1;
            }
            const glm::vec3 v = e.velocity(feet, target, d);
            e.verticalSpeed -= kGravity * kDt;
            if (moveBy(co, glm::vec3(v.x, e.verticalSpeed, v.z) * kDt)) e.verticalSpeed = 0.0f;
            feet = feetOf(co);
            const glm::vec3 eye = feet + glm::vec3(0.0f, kEye, 0.0f);
            if ((f + k) % kLookEvery == 0) {
                ++r.tally.looks;
                e.sees = firstHit(eye, targetEye, co) == player;
            }
            e.cooldown -= kDt;
            if (e.sees && d <= kFireRange && e.cooldown <= 0.0) {
                e.cooldown = kCooldown;
                const glm::vec3 dir = e.shotDirection(eye, targetEye);
                ++r.tally.shots;
                // The end point is 30 m along the unit direction, matching the length the engine
                // side passes to its ray cast.
                if (firstHit(eye, eye + dir * kShotRange, co) == player) ++r.tally.hits;
            }
        }
        if (f >= kWarmup) r.frameMs.push_back(msSince(t));
    }
    r.player = feetOf(player);
    for (const btCollisionObject* co : bodies) r.enemies.push_back(feetOf(co));
    return r;
}

}  // namespace

// Runs one fight and prints one result line. It needs at least one timed frame, since the mean
// divides by the frame count and the percentiles index the sorted times.
int runFight(const FightOptions& o) {
    const FightResult r = o.raw ? fightRaw(o) : fightOnEngine(o);
    std::vector<double> sorted = r.frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double v : r.frameMs) total += v;
    double dist = 0.0;
    glm::dvec3 sum(0.0);
    for (const glm::vec3& p : r.enemies) {
        dist += flatDistance(p, r.player);
        // Summed in double over the final feet positions: two runs whose enemies end in different
        // places will nearly always differ here, which makes it a quick check that they played out
        // alike.
        sum += glm::dvec3(p);
    }
    std::printf(
        "RESULT mode=%sfight n=%d frames=%d wall_ms_per_frame=%.4f median_frame_ms=%.4f "
        "p95_frame_ms=%.4f shots=%ld hits=%ld los_checks=%ld setup_ms=%.2f mean_dist=%.3f "
        "checksum=%.4f,%.4f,%.4f\n",
        o.raw ? (o.generalCasts ? "raw-general-" : "raw-") : "", o.n, o.frames, total / o.frames,
        sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], r.tally.shots, r.tally.hits,
        r.tally.looks, r.setupMs, dist / std::max<size_t>(1, r.enemies.size()), sum.x, sum.y,
        sum.z);
    return 0;
}

DEFINE_COMPONENT(FightPlayer)
DEFINE_COMPONENT(FightEnemy)

}  // namespace bench
