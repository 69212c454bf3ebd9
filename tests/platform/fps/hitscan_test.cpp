// The hit-scan: a shot hurts the first collider along the view on the weapon's layers, passing
// through trigger volumes, colliders of other layers and the shooter's own body.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/fps/receivers.h"
#include "platform/fps/weapon.h"
#include "support/shooter.h"
#include "support/test_engine.h"

namespace {

using fpstest::box;

constexpr const char* kTough = R"(, {"type": "BreakableObject", "hitPoints": 1000})";
constexpr const char* kEnemy = R"(, {"type": "EnemyDamageReceiver", "hitPoints": 1000})";

struct Case {
    const char* name;
    std::string weapon;
    std::string objects;
    const char* hurt;  // the one object whose receiver loses 10 hit points a pellet; "" for none
    int pellets = 1;
};

float hitPointsOf(engine::SceneObject& o) {
    if (auto* b = o.getComponent<engine::BreakableObject>()) return b->hitPoints;
    if (auto* e = o.getComponent<engine::EnemyDamageReceiver>()) return e->hitPoints;
    return -1.0f;
}

TEST(HitScan, HurtsTheFirstColliderOnTheMaskAndPassesThroughTriggers) {
    const Case cases[] = {
        {"the nearer of two", "", box("Near", 0, 4, 0, kTough) + box("Far", 0, 8, 13, kEnemy),
         "Near"},
        {"a trigger volume in front", "",
         box("Volume", 0, 4, 0, kTough, true) + box("Far", 0, 8, 13, kEnemy), "Far"},
        {"a layer off the mask in front", "",
         box("Off", 0, 4, 12, kTough) + box("Far", 0, 8, 13, kEnemy), "Far"},
        {"a wall on the mask in front", "", box("Wall", 0, 4, 0) + box("Far", 0, 8, 13, kEnemy),
         ""},
        // The eye is inside the shooter's own capsule: with the player's layer on the mask the
        // shot must still leave it.
        {"the shooter's own body", R"(, "hitMask": [0, 11, 13])", box("Far", 0, 8, 13, kEnemy),
         "Far"},
        {"beyond the weapon's range", R"(, "range": 6)", box("Far", 0, 8, 13, kEnemy), ""},
        {"off to the side", "", box("Aside", 3, 8, 13, kEnemy), ""},
        // Five pellets into one target: one shot that hit, for the level's summary.
        {"a shotgun's pellets", R"(, "pellets": 5)", box("Far", 0, 8, 13, kEnemy), "Far", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        t.live(fpstest::shooterScene(c.weapon, c.objects));
        t.frames(2);
        t->input().setButton("Fire1", true);
        t.frames(1);
        t->input().setButton("Fire1", false);
        t.frames(1);
        for (const char* name : {"Near", "Far", "Volume", "Off", "Wall", "Aside"}) {
            engine::SceneObject* o = t->world().findPath(name);
            if (!o || !(o->getComponent<engine::BreakableObject>() ||
                        o->getComponent<engine::EnemyDamageReceiver>()))
                continue;
            EXPECT_FLOAT_EQ(hitPointsOf(*o),
                            std::string(c.hurt) == name ? 1000.0f - 10.0f * c.pellets : 1000.0f)
                << name
                << (std::string(c.hurt) == name ? " should have taken the shot"
                                                : " should be untouched");
        }
        const auto* gun = t.at("Player/Eye/Weapons/Gun").getComponent<engine::WeaponBehavior>();
        EXPECT_EQ(gun->shotsFired(), 1);
        EXPECT_EQ(gun->shotsHit(), std::string(c.hurt).empty() ? 0 : 1)
            << "a shot counts as a hit when it hurt something";
    }
}

}  // namespace
