// Level props: the published weapon name, the spinners on the game clock, the removers.
#include <gtest/gtest.h>

#include "level/activatorGunner.h"
#include "platform/animation/animation_player.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "support/test_engine.h"

namespace {

using level::activatorGunner;

// Weapon_Name is static, so both weapons write to the same string. Knife is listed second in the
// scene and is expected to win, so the result rests on updates following scene order.
TEST(Props, TheLastWeaponToUpdateNamesTheWeaponInHandAndTheNameOutlivesIt) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Katana", "components": [{"type": "activatorGunner"}]},
                           {"name": "Knife", "components": [{"type": "activatorGunner"}]}]})");
    t.frames(1);
    EXPECT_EQ(activatorGunner::Weapon_Name, "Knife");
    // With Knife inactive, Katana is the one weapon still updating, so a single frame is enough to
    // bring its name back.
    t.at("Knife").setActive(false);
    t.frames(1);
    EXPECT_EQ(activatorGunner::Weapon_Name, "Katana");
    t.at("Katana").setActive(false);
    t.frames(1);
    EXPECT_EQ(activatorGunner::Weapon_Name, "Katana") << "kept while no weapon is shown";
}

TEST(Props, SpinnersTurnOnGameTimeAboutTheirAxesAndTheOwnAxisOneStartsTheClock) {
    test::TestEngine t;
    // Both tilted 90 degrees about X: the world's vertical is then the object's forward.
    t.live(
        R"({"objects": [{"name": "World", "rotation": [90, 0, 0], "components": [{"type": "RotationGun", "rotation_speed": 90}]},
                           {"name": "Own", "rotation": [90, 0, 0], "components": [{"type": "rotatorGuns", "rotation_speed": 90}]}]})");
    // The clock is stopped before the first frame, so a scale of 1 afterwards must have been set
    // by the scene itself.
    t->clock().setTimeScale(0.0f);
    t.frames(1);
    EXPECT_EQ(t->clock().timeScale(), 1.0f) << "the own-axis spinner sets the clock running";
    // At 90 degrees a second this is a quarter turn, which makes the wrong axis easy to tell:
    // turned about the world's vertical, the own-axis object's up would swing from (0, 0, 1) to
    // sideways.
    t.seconds(1.0);
    const glm::vec3 world = t.at("World").transform().forward();
    const glm::vec3 own = t.at("Own").transform().up();
    EXPECT_NEAR(world.y, -1.0f, 1e-3f) << "about the world's vertical the forward (down) stays";
    EXPECT_NEAR(glm::length(glm::vec3(own) - glm::vec3(0, 0, 1)), 0.0f, 1e-3f)
        << "about its own up, its up stays";
    const glm::quat held = t.at("World").transform().rotation();
    t->clock().setTimeScale(0.0f);
    // The comparison is exact, so it also requires that the own-axis spinner does not start the
    // clock again on later frames.
    t.seconds(1.0);
    EXPECT_EQ(t.at("World").transform().rotation(), held) << "a frozen clock stops it";
}

TEST(Props, SelfDestructOnItsTimeOrNeverAtZero) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "Shell", "components": [{"type": "SelfDestruct", "selfdestruct_in": 2}]},
                           {"name": "Forever", "components": [{"type": "SelfDestruct", "selfdestruct_in": 0}]}]})");
    // The checks at 1.9 s and 2.1 s bracket the two-second lifetime. They use findPath because it
    // gives null for an object that is gone.
    t.seconds(1.9);
    EXPECT_NE(t->world().findPath("Shell"), nullptr);
    t.seconds(0.2);
    EXPECT_EQ(t->world().findPath("Shell"), nullptr);
    t.seconds(60);
    EXPECT_NE(t->world().findPath("Forever"), nullptr);
}

TEST(Props, APanelGoesSevenSecondsAfterItsAnimatorStops) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "Banner", "components": [{"type": "DestroyConvas", "convas": "Banner/Panel",
                               "anim": "Banner"}, {"type": "Animator"}], "children": [{"name": "Panel"}]}]})");
    // The wait shows that the countdown does not begin at load: 3 s plus the later 6.9 s is well
    // past seven, yet Banner must still be there.
    t.seconds(3);
    EXPECT_TRUE(t.at("Banner/Panel").activeSelf()) << "shown while its animator runs";
    t.at("Banner").getComponent<engine::Animator>()->setEnabled(false);
    t.frames(1);
    EXPECT_FALSE(t.at("Banner/Panel").activeSelf());
    t.seconds(6.9);
    EXPECT_NE(t->world().findPath("Banner"), nullptr);
    // About 7.1 s after the animator stopped, the whole Banner object is gone, not just the panel
    // beneath it.
    t.seconds(0.2);
    EXPECT_EQ(t->world().findPath("Banner"), nullptr);
}

TEST(Props, ABodyEnteringTheEdgeSwitchesTheClimbingTriggerOn) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Edge", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                      {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "Climb"}]},
      {"name": "Climb", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
      {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]}]})");
    // The ball starts at height 5 and the edge volume reaches up to 1, so after 0.3 s it has not
    // arrived and Climb's collider must still be off.
    t.seconds(0.3);
    EXPECT_FALSE(t.at("Climb").getComponent<engine::BoxCollider>()->enabled());
    t.seconds(1.0);  // the ball falls through the climbing volume into the edge's
    EXPECT_TRUE(t.at("Climb").getComponent<engine::BoxCollider>()->enabled());
}

}  // namespace
