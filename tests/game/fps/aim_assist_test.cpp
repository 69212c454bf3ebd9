// Aim assist: a thumb's look slows over a living enemy in view, by the sight a bullet would take;
// the mouse, a wall, an enemy aside or out of reach, and the setting switched off leave it alone.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/fps/aim_assist.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/touch_look.h"
#include "platform/ui/ui_pointer.h"
#include "support/shooter.h"
#include "support/test_engine.h"

namespace {

using fpstest::box;

constexpr const char* kEnemy = R"(, {"type": "EnemyDamageReceiver", "hitPoints": 1000})";

// The game's player at the origin looking along +z, on the ground, with what a case puts ahead.
std::string scene(const std::string& objects) {
    return R"({"objects": [{"prefab": "player", "name": "Player"},
      {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "scale": [100, 1, 100],
       "components": [{"type": "BoxCollider"}]})" +
           objects + "]}";
}

enum class Look { Thumb, Mouse };

struct Case {
    const char* name;
    std::string objects;
    Look look = Look::Thumb;
    bool assistOn = true;
    float share;  // of the free turn the view makes (1: no help)
};

TEST(AimAssist, AThumbsLookSlowsOverALivingEnemyInSightAndNowhereElse) {
    const float strength = 0.4f;  // the player prefab's
    const Case cases[] = {
        {"nothing ahead", "", Look::Thumb, true, 1.0f},
        {"an enemy under the crosshair", box("Enemy", 0, 10, 13, kEnemy), Look::Thumb, true,
         strength},
        {"an enemy half its reach aside", box("Enemy", 0.6f, 10, 13, kEnemy), Look::Thumb, true,
         strength + (1.0f - strength) * 0.5f},
        {"an enemy beyond its reach aside", box("Enemy", 1.5f, 10, 13, kEnemy), Look::Thumb, true,
         1.0f},
        {"an enemy behind a wall", box("Wall", 0, 5, 0) + box("Enemy", 0, 10, 13, kEnemy),
         Look::Thumb, true, 1.0f},
        {"a target off the enemies' layer", box("Crate", 0, 10, 0, kEnemy), Look::Thumb, true,
         1.0f},
        {"an enemy behind the player", box("Enemy", 0, -10, 13, kEnemy), Look::Thumb, true, 1.0f},
        {"the mouse over an enemy", box("Enemy", 0, 10, 13, kEnemy), Look::Mouse, true, 1.0f},
        {"aim assist switched off", box("Enemy", 0, 10, 13, kEnemy), Look::Thumb, false, 1.0f},
    };
    engine::LookSettings::smoothSpeed = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LookSettings::aimAssist = c.assistOn;
        test::TestEngine t;
        t.live(scene(c.objects));
        t.frames(10);
        auto& look = *t.at("Player/Main Camera").getComponent<engine::MouseLook>();
        const float before = look.yaw();
        // One axis unit to the right: 10 canvas units dragged, or the mouse's 10 pixels.
        if (c.look == Look::Thumb)
            t.at("Player/HUD/Touch/LookPad")
                .getComponent<engine::TouchLookPad>()
                ->drag({{0, 0}, {0, 0}, {10, 0}, 1});
        else
            t->input().setAxis("Mouse X", 1.0f);
        t.frames(1);
        t->input().setAxis("Mouse X", 0.0f);
        const float free = 1.0f * look.workingSensitivity();
        EXPECT_NEAR(look.yaw() - before, free * c.share, 0.02f * free);
    }
    engine::LookSettings::aimAssist = true;
    engine::LookSettings::smoothSpeed = 0.35f;
}

}  // namespace
