// Bodies, triggers, contacts, queries and the character mover, in small scenes built from JSON.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/physics/capsule_mover.h"
#include "platform/physics/character_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/exact_casts.h"
#include "platform/physics/exact_contacts.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"
#include "support/test_engine.h"

namespace test {

// Counts what physics reports to its object, and the fixed steps it saw.
class Contacts : public engine::Component {
    COMPONENT(Contacts)
public:
    std::vector<std::string> log;  // "start", "enter:Tag", "exit:Tag"
    int stays = 0;
    std::string stayTag;
    int steps = 0;
    engine::ObjectRef show;  // switched on in this component's first fixed step

protected:
    void started() override { log.emplace_back("start"); }
    void fixedUpdate() override {
        if (++steps == 1)
            if (engine::SceneObject* o = show.get()) o->setActive(true);
    }
    void triggerEnter(const engine::TriggerEvent& e) override { record("enter:", e); }
    void triggerExit(const engine::TriggerEvent& e) override { record("exit:", e); }
    void record(const char* what, const engine::TriggerEvent& e) {
        log.emplace_back(what).append(e.tag);
    }
    void contactStay(const engine::TriggerEvent& e) override {
        ++stays;
        stayTag = std::string(e.tag);
    }
};
void Contacts::describe(engine::Describe<Contacts>& d) {
    d.field("show", &Contacts::show);
}
DEFINE_COMPONENT(Contacts)

namespace {

constexpr double kStep = 0.02;

const std::string kFloor =
    R"({"name": "Floor", "tag": "Floor", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

std::string scene(const std::string& objects) {
    return R"({"objects": [)" + kFloor + "," + objects + "]}";
}

// The physics tests' own scenes use the Contacts recorder; the test engine knows the rest.
struct PhysicsEngine : TestEngine {
    PhysicsEngine() { engine::TypeRegistry::add<Contacts>(); }
};

template <class T>
T& get(TestEngine& t, const std::string& path) {
    T* c = t.at(path).getComponent<T>();
    if (!c) throw std::runtime_error("no component at " + path);
    return *c;
}

TEST(Physics, TriggerEnterExitAndContactStayReachTheRightComponentsWithTheOtherTag) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Ball", "tag": "Ball", "position": [0, 6, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "mass": 1}, {"type": "Contacts"}]},
      {"name": "Zone", "position": [0, 3, 0],
       "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "Contacts"}]}
    )"));
    t.frames(150, kStep);
    auto& zone = get<Contacts>(t, "Zone");
    auto& ball = get<Contacts>(t, "Ball");
    EXPECT_EQ(zone.log, (std::vector<std::string>{"start", "enter:Ball", "exit:Ball"}))
        << "the falling ball passed through";
    EXPECT_EQ(ball.log, (std::vector<std::string>{"start", "enter:Untagged", "exit:Untagged"}));
    EXPECT_NEAR(t.at("Ball").transform().position().y, 0.5f, 0.02f) << "it rests on the floor";
    EXPECT_EQ(ball.stayTag, "Floor");
    // Resting, it reports the floor on every step; the trigger, untouched, reports nothing more.
    const int before = ball.stays, steps = ball.steps;
    t.frames(20, kStep);
    EXPECT_EQ(ball.stays - before, ball.steps - steps);
    EXPECT_EQ(zone.stays, 0);
}

// With nothing dynamic in the scene, Bullet does not step: each trigger asks what overlaps it. It
// must report what the step would have: movers that pass through it (a kinematic body moved by
// code, a moving trigger over one), in order, and never the scenery it overlaps or a layer it
// ignores.
TEST(Physics, TriggersSeeMoversWhenNothingIsDynamic) {
    PhysicsEngine t;
    t.live(
        R"({"settings": {"physics": {"gravity": [0, 0, 0], "ignoreCollisions": [[3, 4]]}}, "objects": [
      {"name": "Zone", "layer": 3, "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "Contacts"}]},
      {"name": "Wall", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Walker", "tag": "Walker", "position": [-5, 0, 0],
       "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "isKinematic": true}, {"type": "Contacts"}]},
      {"name": "Ghost", "tag": "Ghost", "layer": 4, "position": [-5, 0, 0.2],
       "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Sweeper", "position": [20, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "RigidBody", "isKinematic": true}, {"type": "Contacts"}]},
      {"name": "Post", "tag": "Post", "position": [25, 0, 0],
       "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "RigidBody", "isKinematic": true}]}
    ]})");
    for (int i = 0; i <= 50; ++i) {
        const float x = -5.0f + 0.2f * static_cast<float>(i);  // from -5 to 5 through the zone
        t.at("Walker").transform().setPosition({x, 0, 0});
        t.at("Ghost").transform().setPosition({x, 0, 0.2f});
        t.at("Sweeper").transform().setPosition({20.0f + x + 5.0f, 0, 0});  // over the post
        t.frames(1, kStep);
    }
    EXPECT_EQ(get<Contacts>(t, "Zone").log,
              (std::vector<std::string>{"start", "enter:Walker", "exit:Walker"}))
        << "the walker in and out, not the wall it overlaps nor the ghost on an ignored layer";
    EXPECT_EQ(get<Contacts>(t, "Walker").log,
              (std::vector<std::string>{"start", "enter:Untagged", "exit:Untagged"}));
    EXPECT_EQ(get<Contacts>(t, "Sweeper").log,
              (std::vector<std::string>{"start", "enter:Post", "exit:Post"}))
        << "a moving trigger sees what it passes over";
}

// A body asleep on the floor with nothing moving near it leaves Bullet nothing to step; it still
// reports its resting contact every step, and a mover walking into it wakes it and pushes it.
TEST(Physics, ASleepingBodyKeepsItsContactAndWakesWhenAMoverReachesIt) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Crate", "tag": "Crate", "position": [0, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}, {"type": "Contacts"}]},
      {"name": "Pusher", "position": [-4, 0.5, 0],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}
    )"));
    t.frames(300, kStep);  // settled and asleep
    auto asleep = [&] {
        for (int i = 0; i < t->physics().bullet().getNumCollisionObjects(); ++i) {
            const btCollisionObject* co = t->physics().bullet().getCollisionObjectArray()[i];
            const btRigidBody* body = btRigidBody::upcast(co);
            if (body && body->getInvMass() > 0.0f)
                return co->getActivationState() == ISLAND_SLEEPING;
        }
        return false;
    };
    ASSERT_TRUE(asleep()) << "the crate should have fallen asleep by now";
    auto& crate = get<Contacts>(t, "Crate");
    const int before = crate.stays, steps = crate.steps;
    t.frames(20, kStep);
    EXPECT_EQ(crate.stays - before, crate.steps - steps) << "its resting contact, every step";
    EXPECT_EQ(crate.stayTag, "Floor");
    const glm::vec3 rest = t.at("Crate").transform().position();
    for (int i = 0; i < 60; ++i) {  // the pusher slides through where the crate lies
        t.at("Pusher").transform().setPosition({-4.0f + 0.1f * static_cast<float>(i), 0.5f, 0.0f});
        t.frames(1, kStep);
    }
    EXPECT_GT(t.at("Crate").transform().position().x, rest.x + 0.5f) << "woken and pushed along";
    EXPECT_FALSE(asleep());
}

TEST(Physics, EventsForADestroyedObjectAreNotDelivered) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Ball", "tag": "Ball", "position": [0, 3.2, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody"}]},
      {"name": "Zone", "position": [0, 3, 0],
       "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "Contacts"}]}
    )"));
    t.frames(2, kStep);
    auto& zone = get<Contacts>(t, "Zone");
    ASSERT_EQ(zone.log, (std::vector<std::string>{"start", "enter:Ball"}));
    t->world().destroy(t.at("Ball"));
    t.frames(60, kStep);
    EXPECT_EQ(zone.log, (std::vector<std::string>{"start", "enter:Ball"}))
        << "no exit from a body that is gone";
}

// A trigger volume switched on during a fixed step (as an attack shows a weapon's hit volume)
// meets what is already inside it in that step's physics: its component starts first.
TEST(Physics, AVolumeShownDuringAFixedStepStartsBeforeItsFirstReport) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Ball", "tag": "Ball", "position": [0, 3, 0],
       "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Zone", "active": false, "position": [0, 3, 0],
       "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "Contacts"}]},
      {"name": "Switch", "components": [{"type": "Contacts", "show": "Zone"}]}
    )"));
    t.frames(1, kStep);
    EXPECT_EQ(get<Contacts>(t, "Zone").log, (std::vector<std::string>{"start", "enter:Ball"}));
    t.frames(1, kStep);
    EXPECT_EQ(get<Contacts>(t, "Zone").log, (std::vector<std::string>{"start", "enter:Ball"}))
        << "started once";
}

TEST(Physics, AFrozenBodyWithItsGravityOffMovesOnlyUnderAnAppliedForce) {
    PhysicsEngine t;
    // Tilted, so that it lands on a corner: a free body would tip over onto a face.
    t.live(scene(R"(
      {"name": "Crate", "position": [0, 5, 0], "rotation": [30, 0, 20],
       "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2, "useGravity": false, "freezeRotation": true}]}
    )"));
    t.frames(50, kStep);
    engine::SceneObject& crate = t.at("Crate");
    EXPECT_EQ(crate.transform().position(), glm::vec3(0, 5, 0)) << "no gravity of its own";
    const glm::quat tilted = crate.transform().rotation();
    auto& body = get<engine::RigidBody>(t, "Crate");
    for (int i = 0; i < 200; ++i) {
        body.addForce({0.0f, -10.0f * body.mass(), 0.0f});
        t.frames(1, kStep);
    }
    EXPECT_NEAR(glm::dot(crate.transform().rotation(), tilted), 1.0f, 1e-5f)
        << "rotation stays frozen";
    EXPECT_GT(crate.transform().position().y, 0.6f) << "still on its corner";
    EXPECT_LT(crate.transform().position().y, 1.0f) << "it fell to the floor";
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
}

struct PushCase {
    engine::ForceMode mode;
    float mass;
    float expectedSpeed;
};

TEST(Physics, AVelocityChangeIgnoresMassAndAnImpulseDoesNot) {
    for (const PushCase c : {PushCase{engine::ForceMode::VelocityChange, 1.0f, 2.0f},
                             PushCase{engine::ForceMode::VelocityChange, 5.0f, 2.0f},
                             PushCase{engine::ForceMode::Impulse, 1.0f, 2.0f},
                             PushCase{engine::ForceMode::Impulse, 5.0f, 0.4f}}) {
        TestEngine t;
        t.live(R"({"objects": [{"name": "B", "components": [{"type": "SphereCollider"},
                   {"type": "RigidBody", "useGravity": false, "mass": )" +
               std::to_string(c.mass) + "}]}]}");
        t.frames(1, kStep);
        auto& body = get<engine::RigidBody>(t, "B");
        body.addForce({2.0f, 0.0f, 0.0f}, c.mode);
        EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-5f) << "mass " << c.mass;
        t.frames(10, kStep);
        EXPECT_NEAR(t.at("B").transform().position().x, c.expectedSpeed * 10 * kStep, 1e-3f);
    }
}

TEST(Physics, AnExplosionPushesAwayFromItsCentreAndNotBeyondItsRadius) {
    PhysicsEngine t;
    t.live(R"({"objects": [
      {"name": "Near", "position": [3, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "useGravity": false, "mass": 2}]},
      {"name": "Left", "position": [-2, 0, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "useGravity": false, "mass": 2}]},
      {"name": "Far", "position": [0, 0, 9], "components": [{"type": "SphereCollider"}, {"type": "RigidBody", "useGravity": false, "mass": 2}]}
    ]})");
    t.frames(1, kStep);
    for (const char* name : {"Near", "Left", "Far"})
        get<engine::RigidBody>(t, name).addExplosionForce(20.0f, {0, 0, 0}, 8.0f, 1.0f,
                                                          engine::ForceMode::Impulse);
    const glm::vec3 near = get<engine::RigidBody>(t, "Near").velocity();
    const glm::vec3 left = get<engine::RigidBody>(t, "Left").velocity();
    EXPECT_GT(near.x, 0.0f);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(near.y, 0.0f) << "the upward modifier lifts";
    EXPECT_GT(glm::length(left), glm::length(near)) << "closer is pushed harder";
    EXPECT_EQ(get<engine::RigidBody>(t, "Far").velocity(), glm::vec3(0.0f)) << "beyond the radius";
}

TEST(Physics, RayCastsReportTheFirstHitAndHonourTheLayerMask) {
    PhysicsEngine t;
    t.live(R"({"objects": [
      {"name": "Zone", "position": [2, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Hidden", "layer": 2, "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Wall", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Back", "layer": 8, "position": [10, 0, 0], "components": [{"type": "BoxCollider"}]}
    ]})");
    auto& physics = t->physics();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object->name(), "Wall") << "the trigger and the ignore-ray-cast layer are passed";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, t.at("Wall").getComponent<engine::BoxCollider>());
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, 1u << 8));
    EXPECT_EQ(hit.object->name(), "Back");
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, engine::kAllLayers, true));
    EXPECT_EQ(hit.object->name(), "Zone") << "triggers when asked for";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 4.0f, hit)) << "too short";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, hit));

    // A destroyed body leaves the queries at once, even with the clock frozen (no physics step).
    t->clock().setTimeScale(0.0f);
    t->world().destroy(t.at("Wall"));
    t.frames(1);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object->name(), "Back");
}

// A collider off its object's origin (a soldier's capsule stands on its feet) is where its
// object puts it, turned with it, on every kind of body, and after the object is moved.
struct OffsetCase {
    const char* name;
    const char* body;  // components beside the collider
    float yaw;         // the object's turn, degrees
    const char* collider;
    float x;               // where the ray along +X from (0, 1.5, 0) meets it, before a move of 2 m
    float within = 1e-3f;  // a compound goes through Bullet's general ray test, with its margin
};

class OffsetCollider : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetCollider, IsHitWhereItsObjectPutsIt) {
    const OffsetCase& c = GetParam();
    PhysicsEngine t;
    t.live(std::string(R"({"settings": {"physics": {"gravity": [0, 0, 0]}}, "objects": [
      {"name": "Body", "position": [5, 0, 0], "rotation": [0, )") +
           std::to_string(c.yaw) + R"(, 0], "components": [)" + c.collider + c.body + "]}]}");
    auto& physics = t->physics();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 1.5f, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object->name(), "Body");
    EXPECT_NEAR(hit.point.x, c.x, c.within);
    EXPECT_FALSE(physics.raycast({0, 0.2f, 0}, {1, 0, 0}, 100.0f, hit))
        << "nothing where the collider would be without its offset";
    t.at("Body").transform().setPosition({7, 0, 0});
    t.frames(2);
    ASSERT_TRUE(physics.raycast({0, 1.5f, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.x, c.x + 2.0f, c.within) << "moved with its object";
}

constexpr const char* kCapsuleOnItsFeet =
    R"({"type": "CapsuleCollider", "radius": 0.4, "height": 1.9, "center": [0, 1.45, 0]})";
constexpr const char* kBoxAside = R"({"type": "BoxCollider", "center": [0, 1.5, 1]})";

INSTANTIATE_TEST_SUITE_P(
    Bodies, OffsetCollider,
    ::testing::Values(
        OffsetCase{"static_capsule", "", 0.0f, kCapsuleOnItsFeet, 4.6f},
        OffsetCase{"kinematic_capsule", R"(, {"type": "RigidBody", "isKinematic": true})", 0.0f,
                   kCapsuleOnItsFeet, 4.6f},
        OffsetCase{"dynamic_capsule", R"(, {"type": "RigidBody", "useGravity": false})", 0.0f,
                   kCapsuleOnItsFeet, 4.6f, 5e-3f},
        // Turned a quarter about y, the box's offset along its own z points along world +x.
        OffsetCase{"static_box_turned", "", 90.0f, kBoxAside, 5.5f},
        OffsetCase{"kinematic_box_turned", R"(, {"type": "RigidBody", "isKinematic": true})", 90.0f,
                   kBoxAside, 5.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Static bodies that join the world together go into the broadphase in one build of its tree,
// which must answer as one filled body by body does: stacked in one place or spread out, with
// some taken away again and one moved.
TEST(Physics, StaticBodiesAddedTogetherAreFoundByEveryQueryAndLeaveCleanly) {
    PhysicsEngine t;
    std::string objects;
    for (int i = 0; i < 300; ++i)  // a stack of identical boxes, the tree's worst case
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": "Stack)" +
                   std::to_string(i) +
                   R"(", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}]})";
    for (int i = 0; i < 300; ++i)  // and a row along x, 2 m apart, from x = 10
        objects += R"(,{"name": "Row)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(10 + 2 * i) +
                   R"(, 0, 5], "components": [{"type": "BoxCollider"}]})";
    t.live(R"({"settings": {"physics": {"gravity": [0, 0, 0]}}, "objects": [)" + objects + "]}");
    auto& physics = t->physics();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({-5, 0, 0}, {1, 0, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_EQ(physics.bodyCount(), 600u);
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f).size(), 300u) << "every box of the stack";
    for (int i : {0, 150, 299}) {
        SCOPED_TRACE("row box " + std::to_string(i));
        const float x = 10.0f + 2.0f * static_cast<float>(i);
        ASSERT_TRUE(physics.raycast({x, 5, 5}, {0, -1, 0}, 10.0f, hit));
        EXPECT_EQ(hit.object->name(), "Row" + std::to_string(i));
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    }

    for (int i = 0; i < 300; i += 2) t->world().destroy(t.at("Row" + std::to_string(i)));
    t->world().destroy(t.at("Stack7"));
    t.at("Row1").transform().setPosition({0, 0, -20});
    t.frames(2);
    EXPECT_EQ(physics.bodyCount(), 449u);
    EXPECT_FALSE(physics.raycast({10, 5, 5}, {0, -1, 0}, 10.0f, hit)) << "a destroyed one is gone";
    EXPECT_FALSE(physics.raycast({12, 5, 5}, {0, -1, 0}, 10.0f, hit)) << "Row1 has moved away";
    ASSERT_TRUE(physics.raycast({16, 5, 5}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Row3");
    ASSERT_TRUE(physics.raycast({0, 5, -20}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Row1") << "and is found where it went";
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f).size(), 299u);
}

TEST(Physics, ASphereOverlapLeavesTriggerVolumesAndOtherLayersOut) {
    PhysicsEngine t;
    t.live(R"({"objects": [
      {"name": "Crate", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"name": "Zone", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Enemy", "layer": 13, "position": [0, 1, 0], "components": [{"type": "CapsuleCollider"}, {"type": "RigidBody", "useGravity": false}]},
      {"name": "Away", "position": [9, 0, 0], "components": [{"type": "BoxCollider"}]}
    ]})");
    auto names = [&](engine::LayerMask mask) {
        std::vector<std::string> out;
        for (engine::Collider* c : t->physics().overlapSphere({0, 0, 0}, 2.0f, mask))
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(engine::kAllLayers), (std::vector<std::string>{"Crate", "Enemy"}));
    EXPECT_EQ(names(1u << 13), (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(names(1u << 5), (std::vector<std::string>{}));
}

TEST(Physics, TheCapsuleMoverStandsOnGroundSlidesAlongWallsAndStepsOverLedges) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Wall", "position": [3, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 20]}]},
      {"name": "Ledge", "position": [0, 0.1, 5], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]},
      {"name": "Hero", "position": [0, 1.05, 0], "components": [{"type": "CharacterBody", "radius": 0.5, "height": 2}]},
      {"name": "Other", "position": [-4.6, 1.02, -6], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8}]}
    )"));
    t.frames(1, kStep);
    auto& hero = get<engine::CharacterBody>(t, "Hero");
    engine::Transform& tr = t.at("Hero").transform();
    hero.Move({0, -0.2f, 0});
    EXPECT_TRUE(hero.isGrounded());
    EXPECT_NEAR(tr.position().y, 1.02f, 0.01f) << "resting a skin above the floor";

    // Into the wall at 45 degrees: the x part is stopped, the z part carries on.
    for (int i = 0; i < 40; ++i) hero.Move({0.1f, -0.05f, -0.1f});
    EXPECT_NEAR(tr.position().x, 2.0f, 0.05f) << "stopped at the wall's face (2.5) less the radius";
    EXPECT_NEAR(tr.position().z, -4.0f, 0.05f) << "slid along it";
    EXPECT_TRUE(hero.isGrounded());
    EXPECT_TRUE(hero.collisionFlags() & engine::kCollidedSides);

    // Up onto the 0.2 ledge.
    tr.setPosition({0, 1.02f, 1});
    for (int i = 0; i < 30; ++i) hero.Move({0, -0.05f, 0.1f});
    EXPECT_NEAR(tr.position().z, 4.0f, 0.05f);
    EXPECT_NEAR(tr.position().y, 1.22f, 0.02f) << "standing on the ledge";
    EXPECT_TRUE(hero.isGrounded());

    // Into another mover standing in the way: stopped a skin short of touching, then round it.
    tr.setPosition({-6, 1.02f, -6});
    engine::Transform& other = t.at("Other").transform();
    for (int i = 0; i < 10; ++i) hero.Move({0.1f, -0.05f, 0});
    EXPECT_NEAR(glm::distance(tr.position(), other.position()), 0.5f + 0.4f + 0.02f, 1e-3f);
    EXPECT_TRUE(hero.collisionFlags() & engine::kCollidedSides);
    for (int i = 0; i < 40; ++i) hero.Move({0.1f, -0.05f, 0.02f});
    EXPECT_GT(tr.position().x, -4.0f) << "slid round it";
    EXPECT_GE(glm::distance(tr.position(), other.position()), 0.9f);

    // In the air it is not grounded, and it falls by what it is told.
    tr.setPosition({-5, 10, 0});
    hero.Move({0, -0.1f, 0});
    EXPECT_FALSE(hero.isGrounded());
    EXPECT_NEAR(tr.position().y, 9.9f, 1e-4f);
}

// Ground too steep to walk on still holds the capsule up: it stands on it (grounded, the below
// flag), as character controllers report, and leaves what that means to whoever moves it. What
// it never does is climb it a step height at a time: a step is kept only where it lands on a top
// it can stand on. Going down a ramp or off a low stair it keeps to the ground.
TEST(Physics, TheCapsuleMoverStandsOnSteepGroundNeverStepsUpItAndKeepsToGroundGoingDown) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Steep", "position": [0, 0, 10], "rotation": [-60, 0, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 20]}]},
      {"name": "Gentle", "position": [12, 0, 10], "rotation": [-20, 0, 0], "components": [{"type": "BoxCollider", "size": [6, 1, 20]}]},
      {"name": "Stair", "position": [-12, 0.125, 10], "components": [{"type": "BoxCollider", "size": [6, 0.25, 6]}]},
      {"name": "Hero", "position": [0, 1.05, 0], "components": [{"type": "CharacterBody", "radius": 0.5, "height": 2}]}
    )"));
    t.frames(1, kStep);
    auto& hero = get<engine::CharacterBody>(t, "Hero");
    engine::Transform& tr = t.at("Hero").transform();

    // Walked into the foot of the steep ramp for 3 s: it meets the slope low, where a step
    // would lift it, and stays at the bottom standing on it.
    for (int i = 0; i < 150; ++i) hero.Move({0, -0.02f, 0.1f});
    EXPECT_LT(tr.position().y, 1.3f) << "not stepped up the 60-degree slope";
    EXPECT_TRUE(hero.isGrounded());

    // Set down on the steep face: grounded there, with the below flag.
    tr.setPosition({0, 10, 10});
    for (int i = 0; i < 100; ++i)
        if (hero.Move({0, -0.1f, 0}) & engine::kCollidedBelow) break;
    EXPECT_TRUE(hero.isGrounded());
    EXPECT_TRUE(hero.collisionFlags() & engine::kCollidedBelow);
    EXPECT_NEAR(tr.position().y, 2.52f, 0.02f) << "held up on the face (the surface is at 1 here)";

    // The 0.25 stair (beyond what the rounded bottom rides over) is still stepped onto.
    tr.setPosition({-12, 1.02f, 5});
    for (int i = 0; i < 30; ++i) hero.Move({0, -0.02f, 0.1f});
    EXPECT_NEAR(tr.position().y, 1.27f, 0.02f) << "standing on the stair";

    // Down the gentle ramp (20 degrees) and off the stair: grounded after every move.
    tr.setPosition({12, 10, 14});
    for (int i = 0; i < 100; ++i)
        if (hero.Move({0, -0.1f, 0}) & engine::kCollidedBelow) break;
    ASSERT_TRUE(hero.isGrounded());
    int airborne = 0;
    for (int i = 0; i < 40; ++i)
        airborne += (hero.Move({0, -0.02f, -0.15f}) & engine::kCollidedBelow) ? 0 : 1;
    EXPECT_EQ(airborne, 0) << "kept to the ramp on the way down";
    tr.setPosition({-12, 1.27f, 10});
    hero.Move({0, -0.02f, 0});
    airborne = 0;
    for (int i = 0; i < 40; ++i)
        airborne += (hero.Move({0, -0.02f, -0.15f}) & engine::kCollidedBelow) ? 0 : 1;
    EXPECT_EQ(airborne, 0) << "stepped down off the stair";
    EXPECT_NEAR(tr.position().y, 1.02f, 0.02f);
}

TEST(Physics, ALayerPairSwitchedOffInTheSceneSettingsPassesThrough) {
    PhysicsEngine t;
    t.live(R"({"settings": {"physics": {"gravity": [0, -20, 0], "ignoreCollisions": [[0, 9]]}},
      "objects": [)" +
           kFloor + R"(,
      {"name": "Ghost", "layer": 9, "position": [0, 2, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]},
      {"name": "Ball", "position": [3, 2, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]}
    ]})");
    t.frames(60, kStep);
    EXPECT_NEAR(t.at("Ball").transform().position().y, 0.5f, 0.02f);
    // 1.2 s under a gravity of 20 through the floor: 2 - 10 * 1.2^2.
    EXPECT_LT(t.at("Ghost").transform().position().y, -5.0f);
}

// Built with append: GCC 12 warns falsely (-Wrestrict) about a literal + std::to_string here.
std::string bodyName(int i) {
    return std::string("B").append(std::to_string(i));
}

TEST(Physics, ReplayingTheSameSceneGivesTheSamePositionsToTheLastBit) {
    auto play = [] {
        TestEngine t;
        nlohmann::json doc = nlohmann::json::parse(scene("{\"name\": \"Marker\"}"));
        for (int i = 0; i < 30; ++i)
            doc["objects"].push_back(
                {{"name", bodyName(i)},
                 {"position", {(i % 5) * 0.3, 1 + i * 1.1, (i % 3) * 0.4}},
                 {"rotation", {i * 7, 10, 0}},
                 {"components", {{{"type", "BoxCollider"}}, {{"type", "RigidBody"}}}}});
        t.live(doc.dump());
        t.frames(240, 1.0 / 60.0);
        std::vector<float> out;
        for (int i = 0; i < 30; ++i) {
            const engine::Transform& tr = t.at(bodyName(i)).transform();
            for (float v : {tr.position().x, tr.position().y, tr.position().z, tr.rotation().w})
                out.push_back(v);
        }
        return out;
    };
    const std::vector<float> first = play();
    const std::vector<float> second = play();
    EXPECT_EQ(first, second);
    EXPECT_LT(first[1], 5.0f) << "the pile fell";
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The mover's exact casts against Bullet's general cast, on raw Bullet objects: a capsule
// dropping onto a box (onto its face, its edge, its corner, clear of it) and onto another capsule,
// and moving level into another capsule (head on, glancing, missing, over it, into its rounded
// top) and into boxes (a face, a corner, a turned box, alongside a wall).
TEST(CapsuleMover, ExactCastsAgreeWithBulletsGeneralCast) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape box(btVector3(2, 0.5f, 2)), wall(btVector3(2, 1.5f, 0.5f)),
        crate(btVector3(1, 1, 1));
    btCapsuleShape standing(0.4f, 1.0f), mover(0.5f, 1.0f);
    btCollisionObject floor, other, wallObject, crateObject, self;
    auto place = [&](btCollisionObject& o, btCollisionShape& shape, const btVector3& at,
                     float yawDegrees = 0.0f) {
        o.setCollisionShape(&shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        t.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(yawDegrees)));
        o.setWorldTransform(t);
        world.addCollisionObject(&o);
    };
    place(floor, box, {0, -0.5f, 0});
    place(other, standing, {6, 0.92f, 0});
    place(wallObject, wall, {0, 1.5f, -8});
    place(crateObject, crate, {-7, 1, 0}, 30.0f);
    place(self, mover, {0, 5, 0});

    struct Case {
        const char* what;
        glm::vec3 from, displacement;
        bool stopped;  // meets something on the way
    };
    const Case cases[] = {
        {"drop onto the face", {0.5f, 3.0f, -0.7f}, {0, -4.0f, 0}, true},
        {"drop near the edge", {1.9f, 3.0f, 0.0f}, {0, -4.0f, 0}, true},
        {"drop onto the edge", {2.3f, 3.0f, 0.0f}, {0, -4.0f, 0}, true},
        {"drop onto the corner", {2.25f, 3.0f, 2.2f}, {0, -4.0f, 0}, true},
        {"drop clear of the box", {2.6f, 3.0f, 0.0f}, {0, -4.0f, 0}, false},
        {"short drop", {0.0f, 1.2f, 0.0f}, {0, -0.1f, 0}, false},
        {"drop onto a capsule's top", {6.3f, 4.0f, 0.2f}, {0, -3.0f, 0}, true},
        {"drop past a capsule", {6.95f, 4.0f, 0.0f}, {0, -3.0f, 0}, false},
        {"head on", {3.0f, 1.03f, 0.0f}, {2.5f, 0, 0}, true},
        {"glancing", {3.0f, 1.03f, 0.7f}, {2.5f, 0, 0}, true},
        {"passing by", {3.0f, 1.03f, 1.5f}, {2.5f, 0, 0}, false},
        {"over its head", {3.0f, 3.0f, 0.0f}, {2.5f, 0, 0}, false},
        {"into its shoulder", {3.0f, 2.55f, 0.2f}, {2.5f, 0, 0}, true},
        {"into a wall", {0.5f, 1.03f, -5.0f}, {0.3f, 0, -2.5f}, true},
        {"round a wall's corner", {2.3f, 1.03f, -5.0f}, {0, 0, -2.5f}, true},
        {"along a wall", {-1.0f, 1.03f, -6.9f}, {2.0f, 0, 0}, false},
        {"into a turned crate", {-4.0f, 1.03f, 0.3f}, {-2.5f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        engine::CapsuleMove exact, general;
        exact.stepOffset = general.stepOffset = 0.0f;
        general.exactCasts = false;
        const auto a = engine::moveCapsule(world, &self, mover, c.from, c.displacement, exact);
        const auto b = engine::moveCapsule(world, &self, mover, c.from, c.displacement, general);
        EXPECT_NEAR(glm::distance(a.position, b.position), 0.0f, 2e-3f)
            << c.what << ": exact (" << a.position.x << ", " << a.position.y << ", " << a.position.z
            << "), general (" << b.position.x << ", " << b.position.y << ", " << b.position.z
            << ")";
        EXPECT_EQ(a.grounded, b.grounded) << c.what;
        EXPECT_EQ(a.flags, b.flags) << c.what;
        EXPECT_EQ(glm::distance(a.position, c.from) < glm::length(c.displacement) - 1e-3f,
                  c.stopped)
            << c.what << ": the case does not meet what it is about";
    }
    for (btCollisionObject* o : {&floor, &other, &wallObject, &crateObject, &self})
        world.removeCollisionObject(o);
}

// Exact rays against Bullet's own ray test, shape by shape: a turned box, an upright and a lying
// capsule and a sphere, each hit on a side and an end, missed, and left from inside (no hit, as in
// Bullet). Bullet stops within a centimetre of the surface, so that is the tolerance.
TEST(ExactRays, AgreeWithBulletsGeneralRayTest) {
    btBoxShape box(btVector3(1, 0.5f, 2));
    btCapsuleShape capsule(0.4f, 1.0f);
    btSphereShape sphere(0.5f);
    auto pose = [](const btVector3& axis, float degrees) {
        btTransform t;
        t.setIdentity();
        t.setOrigin({1, 2, 3});
        t.setRotation(btQuaternion(axis, glm::radians(degrees)));
        return t;
    };
    struct Case {
        const char* what;
        btCollisionShape* shape;
        btTransform pose;
        glm::vec3 from, to;  // from the shape's middle
        bool hit;
    };
    const btVector3 up(0, 1, 0), forward(0, 0, 1);
    const Case cases[] = {
        {"box side", &box, pose(up, 30), {-5, 0.2f, 0.1f}, {5, 0.2f, 0.1f}, true},
        {"box top, slanting", &box, pose(up, 30), {2, 3, 1}, {0, -1, 0.5f}, true},
        {"over the box", &box, pose(up, 30), {-5, 0.6f, 0}, {5, 0.6f, 0}, false},
        {"out of the box", &box, pose(up, 30), {0, 0, 0}, {5, 0, 0}, false},
        {"capsule side", &capsule, pose(up, 0), {-5, 0.2f, 0.1f}, {5, 0.2f, 0.1f}, true},
        {"capsule end", &capsule, pose(up, 0), {0.1f, 5, 0}, {0.1f, -5, 0}, true},
        {"beside the capsule", &capsule, pose(up, 0), {-5, 0, 0.45f}, {5, 0, 0.45f}, false},
        {"out of the capsule", &capsule, pose(up, 0), {0, 0.6f, 0}, {0, 5, 0}, false},
        {"lying capsule side", &capsule, pose(forward, 90), {0, 5, 0.1f}, {0, -5, 0.1f}, true},
        {"lying capsule end", &capsule, pose(forward, 90), {5, 0.1f, 0}, {-5, 0.1f, 0}, true},
        {"sphere", &sphere, pose(up, 0), {-5, 0.2f, 0.1f}, {5, 0.2f, 0.1f}, true},
        {"short of the sphere", &sphere, pose(up, 0), {-5, 0, 0}, {-1, 0, 0}, false},
        {"out of the sphere", &sphere, pose(up, 0), {0.2f, 0, 0}, {5, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const glm::vec3 middle(1, 2, 3);
        const glm::vec3 from = middle + c.from, to = middle + c.to;
        engine::exact::Hit exact;
        ASSERT_TRUE(engine::exact::ray(from, to, *c.shape, c.pose, exact)) << c.what;

        btCollisionObject object;
        object.setCollisionShape(c.shape);
        object.setWorldTransform(c.pose);
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin({from.x, from.y, from.z});
        b.setOrigin({to.x, to.y, to.z});
        btCollisionWorld::ClosestRayResultCallback general(a.getOrigin(), b.getOrigin());
        btCollisionWorld::rayTestSingle(a, b, &object, c.shape, c.pose, general);

        EXPECT_EQ(exact.hit, c.hit) << c.what;
        EXPECT_EQ(general.hasHit(), c.hit) << c.what << " (Bullet)";
        if (!exact.hit || !general.hasHit()) continue;
        const float length = glm::distance(from, to);
        EXPECT_NEAR(exact.fraction * length, general.m_closestHitFraction * length, 0.012f)
            << c.what;
        const btVector3& n = general.m_hitNormalWorld;
        EXPECT_GT(glm::dot(exact.normal, glm::vec3(n.x(), n.y(), n.z())), 0.97f)
            << c.what << ": normal (" << exact.normal.x << ", " << exact.normal.y << ", "
            << exact.normal.z << ") against Bullet's (" << n.x() << ", " << n.y() << ", " << n.z()
            << ")";
    }
}

// Fields the body is built from take effect when code changes them, as they do from a file.
// Closed-form capsule-box contacts against Bullet's general pair, in both orders of the pair: an
// upright capsule standing on a box, hovering just above it, clear of it, leaning on a side, on an
// edge, over a turned box's corner, under it, and sunk into it (left to Bullet).
TEST(ExactContacts, AgreeWithBulletsGeneralPair) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher general(&config), exact(&config);
    const engine::ExactContacts contacts(exact, config);
    btBoxShape box(btVector3(2, 0.5f, 1.5f));
    btCapsuleShape capsule(0.4f, 1.0f);
    struct Case {
        const char* what;
        glm::vec3 at;  // the capsule's middle in the box's frame
        float yawDegrees;
        bool touching;
        bool onePoint;  // the closest points are unique (not along a face)
    };
    const Case cases[] = {
        {"standing on the top", {0.5f, 1.395f, 0.3f}, 0, true, true},
        {"hovering just above", {0.5f, 1.41f, 0.3f}, 0, true, true},
        {"clear above", {0, 2.0f, 0}, 0, false, true},
        {"leaning on a side", {2.397f, 0.3f, 0.2f}, 0, true, false},
        {"on the top edge", {2.1f, 1.375f, 0}, 0, true, true},
        {"over a turned corner", {2.1f, 1.35f, 1.6f}, 30, true, true},
        {"under it", {0, -1.395f, 0}, 0, true, true},
        {"sunk into it", {0, 0.3f, 0}, 0, true, false},
    };
    for (const Case& c : cases) {
        btTransform boxPose, capsulePose;
        boxPose.setIdentity();
        boxPose.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(c.yawDegrees)));
        capsulePose.setIdentity();
        capsulePose.setOrigin(boxPose * btVector3(c.at.x, c.at.y, c.at.z));
        btCollisionObject boxObject, capsuleObject;
        boxObject.setCollisionShape(&box);
        boxObject.setWorldTransform(boxPose);
        capsuleObject.setCollisionShape(&capsule);
        capsuleObject.setWorldTransform(capsulePose);
        const btCollisionObjectWrapper boxWrap(nullptr, &box, &boxObject, boxPose, -1, -1);
        const btCollisionObjectWrapper capsuleWrap(nullptr, &capsule, &capsuleObject, capsulePose,
                                                   -1, -1);
        for (bool capsuleFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (capsuleFirst ? ", capsule first" : ", box first"));
            const btCollisionObjectWrapper* first = capsuleFirst ? &capsuleWrap : &boxWrap;
            const btCollisionObjectWrapper* second = capsuleFirst ? &boxWrap : &capsuleWrap;
            // The deepest contact each dispatcher's pair reports: distance, normal, point on the
            // second body.
            struct Contact {
                float distance = 0.0f;
                btVector3 normal{0, 0, 0}, point{0, 0, 0};
            };
            auto deepest = [&](btCollisionDispatcher& d, Contact& out) {
                btCollisionAlgorithm* pair =
                    d.findAlgorithm(first, second, nullptr, BT_CONTACT_POINT_ALGORITHMS);
                btManifoldResult result(first, second);
                pair->processCollision(first, second, btDispatcherInfo(), &result);
                const btPersistentManifold* m = result.getPersistentManifold();
                bool found = false;
                for (int i = 0; m && i < m->getNumContacts(); ++i) {
                    const btManifoldPoint& p = m->getContactPoint(i);
                    if (found && p.getDistance() >= out.distance) continue;
                    out = {p.getDistance(), p.m_normalWorldOnB, p.getPositionWorldOnB()};
                    found = true;
                }
                pair->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair);
                return found;
            };
            Contact a, b;
            const bool exactTouches = deepest(exact, a);
            ASSERT_EQ(deepest(general, b), c.touching);
            ASSERT_EQ(exactTouches, c.touching);
            if (!c.touching) continue;
            EXPECT_NEAR(a.distance, b.distance, 1e-3f);
            EXPECT_GT(a.normal.dot(b.normal), 0.999f);
            if (c.onePoint) {
                EXPECT_LT((a.point - b.point).length(), 2e-3f);
            }
        }
    }
}

TEST(Physics, ChangingAShapeOrBodyFieldFromCodeRebuildsTheBody) {
    PhysicsEngine t;
    t.live(scene(R"(
      {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Gate", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]}
    )"));
    t.frames(30, kStep);
    engine::SceneObject& crate = t.at("Crate");
    EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f) << "a kinematic body does not fall";

    get<engine::RigidBody>(t, "Crate").setKinematic(false);
    t.frames(100, kStep);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f)
        << "no longer kinematic, it falls onto the floor";

    auto& gate = get<engine::BoxCollider>(t, "Gate");
    auto hitHeight = [&] {
        engine::RaycastHit hit;
        return t->physics().raycast({10, 5, 0}, {0, -1, 0}, 10.0f, hit) ? hit.point.y : -1.0f;
    };
    EXPECT_NEAR(hitHeight(), 2.0f, 1e-3f);
    gate.setSize({1, 4, 1});
    EXPECT_NEAR(hitHeight(), 3.0f, 1e-3f)
        << "the taller gate is hit higher, even before the next step";
    gate.setTrigger(true);
    EXPECT_NEAR(hitHeight(), 0.0f, 1e-3f) << "a trigger lets the ray through to the floor";
}

}  // namespace
}  // namespace test
