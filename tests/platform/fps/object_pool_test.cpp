// The object pool: a long fight hands out the same few tracers and marks again and again.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/fps/object_pool.h"
#include "platform/fps/receivers.h"
#include "platform/fps/weapon.h"
#include "support/shooter.h"
#include "support/test_engine.h"

namespace {

using fpstest::box;

TEST(ObjectPool, TenThousandShotsMakeNoObjectsAfterTheWarmUp) {
    test::TestEngine t;
    // One shot a frame at a wall (a tracer and a mark each) and at an enemy that never dies.
    t.live(fpstest::shooterScene(
        R"(, "automatic": true, "fireRate": 60, "bulletsLeft": 20000,
                                    "bulletsPerClip": 20000, "spreadMin": 3, "spreadMax": 3)",
        box("Wall", 0, 10, 0) +
            box("Enemy", 0.4, 6, 13, R"(, {"type": "EnemyDamageReceiver", "hitPoints": 1e6})")));
    t.frames(2);
    auto& pool = *t.at("Player/Pool").getComponent<engine::ObjectPool>();
    auto& gun = *t.at("Player/Eye/Weapons/Gun").getComponent<engine::WeaponBehavior>();
    t->input().setButton("Fire1", true);
    t.frames(100);  // every slot has been round at least once
    const int made = pool.objectsMade();
    const size_t objects = t->world().objectCount();
    const int shotsBefore = gun.shotsFired();
    t.frames(10000);
    EXPECT_EQ(gun.shotsFired() - shotsBefore, 10000) << "one shot a frame";
    EXPECT_EQ(pool.objectsMade(), made) << "the pool made objects after its warm-up";
    EXPECT_EQ(t->world().objectCount(), objects) << "objects were made or lost during the fight";
    EXPECT_LT(t.at("Enemy").getComponent<engine::EnemyDamageReceiver>()->hitPoints, 1e6f)
        << "the enemy was hit";
}

TEST(ObjectPool, HandsOutFreeCopiesFirstThenTakesBackTheOldestAndRecyclesOnTime) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPool", "slots": [
        {"prefab": "Pool/Mark", "count": 2}]}], "children": [{"name": "Mark", "active": false}]}]})");
    t.frames(1);
    auto& pool = *t.at("Pool").getComponent<engine::ObjectPool>();
    EXPECT_EQ(pool.objectsMade(), 2);
    engine::SceneObject* a = pool.Spawn(1, {1, 0, 0}, {1, 0, 0, 0});
    engine::SceneObject* b = pool.Spawn(1, {2, 0, 0}, {1, 0, 0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->parent(), nullptr) << "out of the pool, a copy stands on its own";
    EXPECT_EQ(pool.Spawn(1, {3, 0, 0}, {1, 0, 0, 0}), a) << "all out: the oldest is taken back";
    EXPECT_EQ(a->transform().position(), glm::vec3(3, 0, 0));
    EXPECT_EQ(pool.Spawn(0, {}, {1, 0, 0, 0}), nullptr) << "slot 0 is no slot";
    EXPECT_EQ(pool.Spawn(2, {}, {1, 0, 0, 0}), nullptr);

    pool.RecycleAfter(1, *b, 0.5f);
    t.seconds(0.4);
    EXPECT_TRUE(b->activeSelf());
    t.seconds(0.2);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), &t.at("Pool")) << "back under the pool";
    // A copy handed out again before its time is not taken back by the old timer.
    pool.RecycleAfter(1, *a, 0.5f);
    EXPECT_EQ(pool.Spawn(1, {}, {1, 0, 0, 0}), b);
    EXPECT_EQ(pool.Spawn(1, {}, {1, 0, 0, 0}), a);
    t.seconds(1.0);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(pool.objectsMade(), 2);
}

}  // namespace
