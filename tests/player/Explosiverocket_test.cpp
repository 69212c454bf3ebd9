// The blast of an explosive charge: distance fall-off, line of sight, which receiver of a target
// takes it, the push, and what becomes of the charge afterwards; and the rocket's fuse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/fps/decal.h"
#include "platform/fps/object_pool.h"
#include "platform/fps/receivers.h"
#include "platform/npc/player_health.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "player/Explosiverocket.h"
#include "player/RocketObject.h"
#include "support/test_engine.h"

namespace {

using player::Explosiverocket;

// A unit box at (x, 1, 0) on `layer` with extra components; `centre` moves its collider off its
// placement.
std::string target(const std::string& name, float x, int layer, const std::string& components,
                   const std::string& centre = "[0, 0, 0]") {
    // The leading comma lets the text follow the charge directly in the object list of scene(),
    // and lets several targets be chained, as the case with the wall does.
    std::string s = R"(, {"name": ")";
    s += name;
    s += R"(", "layer": )";
    s += std::to_string(layer);
    s += R"(, "position": [)";
    s += std::to_string(x);
    s += R"(, 1, 0], "components": [{"type": "BoxCollider", "center": )";
    s += centre;
    s += "}";
    // The components bring their own leading comma, so an empty string leaves just the collider
    // and the JSON stays valid.
    s += components;
    s += "]}";
    return s;
}

// The charge at (0, 1, 0) with the defaults (200 at the centre, radius 7, 0.2 s delay) on layers
// 0, 11 and 13; `charge` adds fields, `own` components of the charge's object.
std::string scene(const std::string& objects, const std::string& blastMask = "[0, 11, 13]",
                  const std::string& own = "") {
    // `own` lands inside the charge's component list and `objects` after the charge itself, so
    // both must start with a comma or be empty. The ground's top is at height 0 and its layer 8 is
    // outside the default mask, so it never counts as a target.
    return R"({"objects": [
      {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]},
      {"name": "Charge", "position": [0, 1, 0], "components": [
        {"type": "SphereCollider", "radius": 0.2}, {"type": "AudioSource", "clip": "explosion"},
        {"type": "Explosiverocket", "blastMask": )" +
           blastMask + "}" + own + "]}" + objects + "]}";
}

// 1000 hit points are far more than the 200 a blast can take, so the box survives and its loss can
// be read off.
constexpr const char* kBreakable = R"(, {"type": "BreakableObject", "hitPoints": 1000})";
// Without gravity the body stays at rest until the blast, so any velocity found afterwards is the
// push.
constexpr const char* kBody = R"(, {"type": "RigidBody", "mass": 2, "useGravity": false})";

// The component is not checked for null, so the path must name an object that has a
// BreakableObject.
float breakable(test::TestEngine& t, const char* path) {
    return t.at(path).getComponent<engine::BreakableObject>()->hitPoints;
}

// Sets the charge off through its ordinary damage path. Its hit points start at 100, so this blow
// brings them to exactly 0, and the 0.25 s that follow outlast the 0.2 s delay before the blast.
void detonate(test::TestEngine& t) {
    t.frames(1);
    t.at("Charge").getComponent<Explosiverocket>()->ApplyDamage(100);
    t.seconds(0.25);
}

// The loss follows 200 * (1 - distance / 7): at 3.5 that is 200 * 0.5 = 100. The far rows still
// have their near face inside the radius (6.97 - 0.5 = 6.47), so it is the distance of the
// placement, not of the collider, that spares them. The 1.14 due at 6.96 keeps its fraction: a
// loss cut to 1 would miss the tolerance.
TEST(Blast, DamageFallsOffWithDistanceToNothingAtTheRadius) {
    struct Case {
        float distance;
        float damage;  // taken by a breakable box whose placement is that far away
        bool pushed;
    };
    const Case cases[] = {
        {0.0f, 200.0f, false},  // its middle on the charge's: nothing can stand between (a static
                                // box, as a body there would be pushed off the charge at once)
        {3.5f, 100.0f, true},
        {6.96f, 200.0f * (1.0f - 6.96f / 7.0f), true},  // just above 1: hurt
        {6.97f, 0.0f, false},  // 0.86 rounds to nothing: neither hurt nor pushed
        {7.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.distance));
        test::TestEngine t;
        t.live(scene(target("Box", c.distance, 0,
                            std::string(kBreakable) + (c.distance > 0.0f ? kBody : ""))));
        detonate(t);
        EXPECT_NEAR(breakable(t, "Box"), 1000.0f - c.damage, 1e-3f);
        // The box at distance 0 has no body, so its row checks the damage alone.
        if (auto* body = t.at("Box").getComponent<engine::RigidBody>()) {
            const glm::vec3 v = body->velocity();
            EXPECT_EQ(glm::length(v) > 0.0f, c.pushed)
                << "velocity " << v.x << ", " << v.y << ", " << v.z;
        }
    }
}

// Each row sets off one charge and reads one object's remaining points. Rows that look at
// different objects of the same scene together show how a single blast is shared out.
TEST(Blast, WhoTakesItByLayerAndReceiver) {
    struct Case {
        const char* name;
        std::string objects;
        std::string own;  // components of the charge's own object
        const char* check;
        float expected;
        bool chargeDestroyed;
    };
    // The box is breakable and a mine at once, and its parent carries a second charge. Holder
    // keeping all its 500 points shows that the damage stopped at the breakable and was not handed
    // up to the parent.
    const std::string mineHolder =
        R"(, {"name": "Holder", "components": [{"type": "Explosiverocket", "hitPoints": 500}], "children": [
             {"name": "Both", "position": [3.5, 1, 0], "components": [{"type": "BoxCollider"},
               {"type": "BreakableObject", "hitPoints": 1000}, {"type": "Mine"}]}]})";
    // The child has a receiver of its own and a body part, and the parent has another receiver.
    // One blast takes 100 from both, so two rows use this scene and each checks one of them.
    const std::string enemy =
        R"(, {"name": "Owner", "components": [{"type": "EnemyDamageReceiver", "hitPoints": 1000}], "children": [
             {"name": "Enemy", "layer": 13, "position": [3.5, 1, 0], "components": [{"type": "BoxCollider"},
               {"type": "EnemyDamageReceiver", "hitPoints": 1000}, {"type": "BodyPartReceiver"}]}]})";
    const std::string player =
        R"(, {"name": "Player", "tag": "Player", "layer": 11, "position": [3.5, 1, 0], "components": [
             {"type": "CharacterBody", "radius": 0.4, "height": 1.8}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
             {"type": "FPSPlayer"}]})";
    // A character of the enemy AI's shape: placed at its feet on the ground, its capsule's middle
    // at body height, where the blast's sight ray looks for it; the damage goes by its feet's
    // distance.
    const std::string standing =
        R"(, {"name": "Standing", "layer": 13, "position": [3.5, 0.05, 0], "components": [
             {"type": "CapsuleCollider", "radius": 0.4, "height": 1.9, "center": [0, 0.95, 0]},
             {"type": "EnemyDamageReceiver", "hitPoints": 1000}]})";
    // At 3.5 away the loss is 100, leaving 900; at the charge itself it is 200, leaving 800. The
    // standing character's feet are 3.5 across and 0.95 below the charge, about 3.63 away, so it
    // loses about 96.4; measured to its middle it would lose 100. The charge is expected to remain
    // in the rows where nothing was hurt.
    const Case cases[] = {
        {"a breakable in sight", target("Box", 3.5, 0, kBreakable), "", "Box", 900, true},
        {"a breakable placed on the charge, its collider off its placement",
         target("Box", 0, 0, kBreakable, "[0, 0.95, 0]"), "", "Box", 800, true},
        {"a character seen at its middle, hurt by its placement's distance", standing, "",
         "Standing", 1000.0f - 200.0f * (1.0f - std::hypot(3.5f, 0.95f) / 7.0f), true},
        {"a breakable behind a wall", target("Wall", 2, 8, "") + target("Box", 3.5, 0, kBreakable),
         "", "Box", 1000, false},
        {"a breakable out of the blast's layers", target("Box", 3.5, 12, kBreakable), "", "Box",
         1000, false},
        {"a breakable that is also a mine: as a breakable", mineHolder, "", "Holder", 500, true},
        {"the charge's own object is no target", "", kBreakable, "Charge", 1000, false},
        {"the player on its layer", player, "", "Player", 0, true},
        {"an enemy: its own receiver", enemy, "", "Owner/Enemy", 900, true},
        {"an enemy: and on its own its body part", enemy, "", "Owner", 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        t.live(scene(c.objects, "[0, 11, 13]", c.own));
        detonate(t);
        // Looked up after the blast, so a row can only check an object that outlives it. The row
        // that checks the charge itself relies on the charge staying.
        engine::SceneObject& o = t.at(c.check);
        // No row expects a negative value, so an object without a known receiver fails instead of
        // passing by chance.
        float seen = -1;
        // The order matters for the row on the charge's own object, which holds both a
        // BreakableObject and an Explosiverocket. Asked the other way round, it would report the
        // spent charge's 0 instead of the breakable's 1000. For the player the value is the health
        // lost, not the health left.
        if (auto* b = o.getComponent<engine::BreakableObject>())
            seen = b->hitPoints;
        else if (auto* e = o.getComponent<engine::EnemyDamageReceiver>())
            seen = e->hitPoints;
        else if (auto* h = o.getComponent<engine::PlayerHealth>())
            seen = static_cast<float>(100 - h->currentHealth);
        else if (auto* r = o.getComponent<Explosiverocket>())
            seen = r->hitPoints;
        if (o.getComponent<engine::PlayerHealth>()) {
            EXPECT_EQ(seen, 100) << "the player took the blast";
        } else {
            EXPECT_NEAR(seen, c.expected, 1e-3f);
        }
        // Only 0.25 s have passed, so a charge that hurt something goes with its blast and does
        // not wait for its sound to end.
        EXPECT_EQ(t->world().findPath("Charge") == nullptr, c.chargeDestroyed)
            << (c.chargeDestroyed ? "a blast that reached a target takes its charge"
                                  : "the charge stays to sound out");
    }
}

TEST(Blast, ASecondBlowOnlyWearsTheSpentChargeDown) {
    test::TestEngine t;
    // Layer 12 is searched but not hurt: the box is pushed and the charge stays.
    t.live(scene(target("Box", 3.5, 12, kBreakable + std::string(kBody)), "[0, 11, 12, 13]"));
    detonate(t);
    // This reference stays valid to the end of the test only because nothing was hurt; otherwise
    // the charge would be gone by now.
    auto& charge = *t.at("Charge").getComponent<Explosiverocket>();
    EXPECT_TRUE(charge.detonated);
    const glm::vec3 pushed = t.at("Box").getComponent<engine::RigidBody>()->velocity();
    EXPECT_GT(glm::length(pushed), 0.0f) << "a body on another layer is pushed";
    // Stopping the box first makes any later speed the work of a second blast. The 0.5 s below are
    // well over the 0.2 s delay, so one would have had time to happen.
    t.at("Box").getComponent<engine::RigidBody>()->setVelocity(glm::vec3(0.0f));
    charge.ApplyDamage(50);
    // 100 at the start, less 100 from the first blow and 50 from this one: a spent charge still
    // counts damage below zero.
    EXPECT_FLOAT_EQ(charge.hitPoints, -50.0f);
    t.seconds(0.5);
    EXPECT_EQ(glm::length(t.at("Box").getComponent<engine::RigidBody>()->velocity()), 0.0f)
        << "no second blast";
}

TEST(Blast, OneThatHurtNothingGoesBackToItsPoolSlotOnceItsSoundHasStopped) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer", "weaponEffects": "Player"},
         {"type": "WeaponEffects", "pool": "Player/Pool"}],
       "children": [{"name": "Pool", "components": [{"type": "ObjectPool", "slots": [{"prefab": "Player/Pool/Shell", "count": 1}]}],
         "children": [{"name": "Shell", "active": false, "components": [{"type": "SphereCollider", "radius": 0.2},
           {"type": "AudioSource", "clip": "explosion"},
           {"type": "Explosiverocket", "objectPoolIndex": 1, "WeaponEffectsComponent": "Player"}]}]}]}]})");
    t.frames(1);
    auto& pool = *t.at("Player/Pool").getComponent<engine::ObjectPool>();
    // Pool indices count from 1 here: 1 is the pool's first and only slot, matching the
    // objectPoolIndex on Shell. The rotation is the identity, w first.
    engine::SceneObject* shell = pool.Spawn(1, {0, 50, 0}, {1, 0, 0, 0});
    ASSERT_NE(shell, nullptr);
    t.frames(1);
    // More than the 100 points it has, so the charge goes off on an overshoot as well as on
    // exactly 0.
    shell->getComponent<Explosiverocket>()->ApplyDamage(200);
    // Just past the 0.2 s delay: the blast has happened and its sound has begun.
    t.seconds(0.3);
    EXPECT_TRUE(shell->activeSelf()) << "still sounding";
    EXPECT_TRUE(shell->getComponent<Explosiverocket>()->audioPlayed);
    // At the lowest pitch the sound lasts 1.2 / 0.75 = 1.6 s and so ends about 1.8 s after the
    // blow; this wait reaches 1.9 s.
    t.seconds(1.6);  // the explosion sound is 1.2 s at a pitch of 0.75 or more
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_EQ(shell->parent(), &t.at("Player/Pool")) << "recycled, not destroyed";
    // Still one object: the spawn used the copy the slot had made ahead, and the return made no
    // new one.
    EXPECT_EQ(pool.objectsMade(), 1);
}

// Barrel sets no objectPoolIndex, so it has no slot to return to and is destroyed. Its children
// would go with it unless they were moved out first: the impact marks to the pool, hidden, and the
// arrow to the scene's root.
TEST(Blast, AnUnpooledChargeLetsGoOfItsMarksAndArrowsThenGoes) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer", "weaponEffects": "Player"},
         {"type": "WeaponEffects", "pool": "Player/Pool"}],
       "children": [{"name": "Pool", "components": [{"type": "ObjectPool"}]}]},
      {"name": "Barrel", "position": [0, 50, 0], "components": [{"type": "SphereCollider", "radius": 0.5},
         {"type": "AudioSource", "clip": "explosion"}, {"type": "Explosiverocket", "WeaponEffectsComponent": "Player"}],
       "children": [
         {"name": "Impact", "children": [{"name": "Mark", "components": [{"type": "Decal", "parentObject": "Barrel/Impact"}]}]},
         {"name": "Arrow", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "RigidBody", "isKinematic": true},
           {"type": "ArrowObject", "body": "Barrel/Arrow", "boxCollider": "Barrel/Arrow"}]}]}]})");
    t.frames(1);
    // Both references are taken while the old paths still exist, and they stay valid only because
    // the barrel releases these children before it is destroyed.
    engine::SceneObject& impact = t.at("Barrel/Impact");
    engine::SceneObject& arrow = t.at("Barrel/Arrow");
    t.at("Barrel").getComponent<Explosiverocket>()->ApplyDamage(100);
    // Longer than the delay and the slowest sound together (0.2 + 1.6 = 1.8 s).
    t.seconds(2.2);
    EXPECT_EQ(t->world().findPath("Barrel"), nullptr);
    EXPECT_EQ(impact.parent(), &t.at("Player/Pool"));
    EXPECT_FALSE(impact.activeSelf());
    EXPECT_FALSE(t.at("Player/Pool/Impact/Mark").activeSelf());
    EXPECT_EQ(arrow.parent(), nullptr);
    EXPECT_EQ(arrow.tag(), "Usable");
    auto* a = arrow.getComponent<engine::ArrowObject>();
    // To drop, the arrow needs more than the flag: a kinematic body ignores gravity, and a trigger
    // collider would pass through the ground.
    EXPECT_TRUE(a->falling);
    EXPECT_FALSE(a->body->isKinematic());
    EXPECT_FALSE(a->boxCollider->isTrigger());
}

TEST(RocketFuse, GoesOffOnTheFirstFrameAfterItsTimeAndNotWhileTheClockIsFrozen) {
    struct Case {
        float fuse;
        float timeScale;
        int frames;
        bool detonated;
    };
    // At 60 frames a second, 29 frames are 0.483 s and 31 are 0.517 s. The 30th would land on 0.5
    // itself, where rounding could decide, so it is left out. In the frozen row the elapsed time
    // stays 0, and a fuse of 0 does not burn down: the time has to be passed, not just reached.
    const Case cases[] = {
        {0.0f, 1.0f, 1, true},
        {0.5f, 1.0f, 29, false},
        {0.5f, 1.0f, 31, true},
        {0.0f, 0.0f, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fuse " + std::to_string(c.fuse) + ", time scale " +
                     std::to_string(c.timeScale) + ", " + std::to_string(c.frames) + " frames");
        test::TestEngine t;
        t.live(R"({"objects": [{"name": "Rocket", "components": [{"type": "Explosiverocket"},
                   {"type": "RocketObject", "fuseTimeAmt": )" +
               std::to_string(c.fuse) + "}]}]}");
        // Set before the first frame, so that in the frozen row no game time passes at all.
        t->clock().setTimeScale(c.timeScale);
        t.frames(c.frames);  // enabled when the scene went live, at game time 0
        // The first row expects the flag after a single frame, without waiting out the blast's own
        // 0.2 s delay.
        EXPECT_EQ(t.at("Rocket").getComponent<Explosiverocket>()->detonated, c.detonated);
    }
}

}  // namespace
