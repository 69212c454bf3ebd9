/*
 * Checks position, rotation and scale of scene objects against values worked out by hand. Each
 * test builds its own world, sets transforms and reads back world-space vectors, comparing them
 * per axis within 1e-4 because the rotations leave small rounding errors. No frame is run, so a
 * change to a parent must show in its child as soon as it is read.
 */
#include <gtest/gtest.h>

#include "platform/core/core_world.h"
#include "platform/core/scene_object.h"

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(Transform, WorldValuesFollowTheParentAndLookAtTurnsForwardToTheTarget) {
    coretest::CoreWorld t;
    engine::SceneObject& parent = t->world().createObject("Parent");
    engine::SceneObject& child = t->world().createObject("Child", nullptr, &parent);
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's (1, 0, 0).
    expectNear(child.transform().position(), {3, 0, 0},
               "a yaw of 90 turns +Z to +X; scale 2 doubles the offset");
    expectNear(child.transform().forward(), {1, 0, 0}, "the child inherits the parent's rotation");

    child.transform().lookAt({3, 0, -5});
    expectNear(child.transform().forward(), {0, 0, -1}, "look-at points +Z at the target");
    expectNear(child.transform().up(), {0, 1, 0}, "and keeps +Y up");

    child.transform().setPosition({5, 5, 5});
    expectNear(child.transform().position(), {5, 5, 5},
               "setting a world position through a scaled, turned parent");
}

TEST(Transform, RotateAboutOwnAndWorldAxes) {
    coretest::CoreWorld t;
    engine::SceneObject& o = t->world().createObject("O");
    o.transform().setEulerAngles({0, 0, 90});  // rolled: own up points along -X
    o.transform().rotate({0, 1, 0}, 90.0f, engine::Space::World);
    expectNear(o.transform().forward(), {1, 0, 0},
               "a turn about the world's vertical axis yaws the forward");
    engine::SceneObject& p = t->world().createObject("P");
    p.transform().setEulerAngles({0, 0, 90});
    // Own up is -X here, and a quarter turn about -X takes +Z to +Y; about the world's axis it
    // went to +X.
    p.transform().rotate({0, 1, 0}, 90.0f, engine::Space::Self);
    expectNear(p.transform().forward(), {0, 1, 0},
               "a turn about its own (rolled) up axis swings the forward upwards");
    expectNear(engine::quatToEuler(engine::eulerToQuat({10, 20, 30})), {10, 20, 30},
               "euler round trip");
}

}  // namespace
