// The first-person player's promises to the game: the 5-second health copy, the health bar and the
// game-over flag, the use ray, the look settings, and which rule a death follows.
#include <gtest/gtest.h>

#include "level/DisplayTimer.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/weapon.h"
#include "platform/npc/player_health.h"
#include "platform/render/render_components.h"
#include "platform/ui/image.h"
#include "support/play_scene.h"
#include "support/test_engine.h"

namespace {

using engine::FPSPlayer;
using engine::MouseLook;

// The game's player, with a few objects in front of it.
std::string withPlayer(const std::string& objects) {
    return R"({"objects": [{"prefab": "player", "name": "Player"})" + objects + "]}";
}

class FirstPersonPlayer : public ::testing::Test {
protected:
    FirstPersonPlayer() {
        FPSPlayer::curr_health = 0.0f;
        FPSPlayer::isHostage_picking = false;
        level::DisplayTimer::isGameOver = false;
    }
    ~FirstPersonPlayer() override {
        engine::LookSettings::sensitivity = 4.0f;
        engine::LookSettings::smoothSpeed = 0.35f;
    }
    engine::PlayerHealth& health() { return *t.at("Player").getComponent<engine::PlayerHealth>(); }
    test::TestEngine t;
};

TEST_F(FirstPersonPlayer, CopiesItsHitPointsFiveSecondsAfterItsFirstFrameOnEveryFrame) {
    t.live(withPlayer(""));
    t.frames(1);
    EXPECT_EQ(FPSPlayer::curr_health, 100.0f);
    t.seconds(1.0);
    health().Damage(40);
    t.seconds(3.8);  // 4.82 s after the first frame
    EXPECT_EQ(FPSPlayer::curr_health, 100.0f) << "before 5 s the copy stays at 100";
    t.seconds(0.3);
    EXPECT_EQ(FPSPlayer::curr_health, 60.0f);
    health().Damage(10);
    t.frames(1);
    EXPECT_EQ(FPSPlayer::curr_health, 50.0f) << "from then on every frame copies";
}

TEST_F(FirstPersonPlayer, FillsTheHealthBarAboveNothingAndRaisesGameOverAtNothing) {
    t.live(withPlayer(""));
    t.frames(1);
    engine::Image& bar = *t.at("Player/HUD/Health/Fill").getComponent<engine::Image>();
    health().Damage(35);
    t.frames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.65f);
    EXPECT_FALSE(level::DisplayTimer::isGameOver)
        << "the game's game-over flag is the mission timer's";
    health().Damage(65);
    t.frames(1);
    EXPECT_TRUE(level::DisplayTimer::isGameOver);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.65f) << "at 0 the bar is left as it was";
}

TEST_F(FirstPersonPlayer, TheUseRayMarksUsableObjectsAndForgetsOnlyWhenItHitsNothing) {
    // Something tagged "Usable" 2 m ahead at eye height, a plain box 2 m to the right.
    t.live(withPlayer(R"(,
      {"name": "Hostage", "tag": "Usable", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider"}]},
      {"name": "Crate", "position": [2, 1.6, 0], "components": [{"type": "BoxCollider"}]})"));
    t.frames(2);
    EXPECT_TRUE(FPSPlayer::isHostage_picking);
    // Turn right onto the crate: another object leaves the flag as it was.
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    engine::LookSettings::smoothSpeed = 1.0f;
    t->input().setAxis("Mouse X", 90.0f / look.workingSensitivity());
    t.frames(1);
    t->input().setAxis("Mouse X", 0.0f);
    t.frames(1);
    EXPECT_TRUE(FPSPlayer::isHostage_picking);
    // Turn round to open ground.
    t->input().setAxis("Mouse X", 90.0f / look.workingSensitivity());
    t.frames(1);
    t->input().setAxis("Mouse X", 0.0f);
    t.frames(1);
    EXPECT_FALSE(FPSPlayer::isHostage_picking);
}

TEST_F(FirstPersonPlayer, TakesTheLookSensitivityWhenItStartsAndTheSmoothingEveryFrame) {
    engine::LookSettings::sensitivity = 2.0f;
    t.live(withPlayer(""));
    t.frames(1);
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    EXPECT_EQ(look.workingSensitivity(), 2.0f);
    engine::LookSettings::sensitivity = 8.0f;
    t.frames(1);
    EXPECT_EQ(look.workingSensitivity(), 2.0f)
        << "a running look keeps the sensitivity it started with";

    // Smoothing 1: the view is where the mouse points in the same frame; 0.5: half way.
    engine::LookSettings::smoothSpeed = 1.0f;
    t->input().setAxis("Mouse X", 5.0f);
    t.frames(1);
    EXPECT_NEAR(look.yaw(), 10.0f, 1e-4f);
    engine::LookSettings::smoothSpeed = 0.5f;
    t.frames(1);
    EXPECT_NEAR(look.yaw(), 15.0f, 1e-4f) << "aim at 20, view half way from 10";
    t->input().setAxis("Mouse X", 0.0f);

    // Aiming through sights takes the sensitivity afresh, times the sight's factor.
    look.SetAiming(true, 0.25f);
    EXPECT_EQ(look.workingSensitivity(), 2.0f);
    look.SetAiming(false, 0.25f);
    EXPECT_EQ(look.workingSensitivity(), 8.0f);
}

TEST_F(FirstPersonPlayer, EscapeLetsGoOfThePointerWhichThenMovesWithoutTurningTillAClickOnTheView) {
    engine::LookSettings::smoothSpeed = 1.0f;
    t.live(withPlayer(""));
    t.frames(1);
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    engine::Input& in = t->input();
    ASSERT_TRUE(in.cursorLocked());
    in.setKey(engine::Key::Escape, true);
    t.frames(1);
    in.setKey(engine::Key::Escape, false);
    EXPECT_FALSE(in.cursorLocked());
    const float yaw = look.yaw();
    in.setAxis("Mouse X", 5.0f);
    t.frames(2);
    EXPECT_EQ(look.yaw(), yaw) << "the freed pointer goes to a button without swinging the view";
    in.setAxis("Mouse X", 0.0f);
    in.setMousePosition({640.0f, 300.0f});
    in.setMouseButton(0, true);
    t.frames(1);
    in.setMouseButton(0, false);
    t.frames(1);
    EXPECT_TRUE(in.cursorLocked()) << "a click on the view takes the pointer again";
    in.setAxis("Mouse X", 5.0f);
    t.frames(1);
    EXPECT_NEAR(look.yaw(), yaw + 5.0f * look.workingSensitivity(), 1e-3f);
    in.setAxis("Mouse X", 0.0f);
}

TEST_F(FirstPersonPlayer, TheSniperSightNarrowsTheViewAndSlowsTheLookWhileTheRightButtonIsHeld) {
    t.live(withPlayer(""));
    t.frames(1);
    t.at("Player/Main Camera/Weapons/Sniper").getComponent<engine::WeaponBehavior>()->haveWeapon =
        true;
    t->input().setKey(engine::Key::Num6, true);
    t.frames(1);
    t->input().setKey(engine::Key::Num6, false);
    auto& camera = *t.at("Player/Main Camera").getComponent<engine::Camera>();
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    t->input().setMouseButton(1, true);
    t.seconds(1.0);
    EXPECT_NEAR(camera.fieldOfView, 18.0f, 0.1f);
    EXPECT_FLOAT_EQ(look.workingSensitivity(), 4.0f * 0.3f);
    EXPECT_TRUE(t.at("Player/HUD/Scope").activeSelf());
    EXPECT_FALSE(t.at("Player/Main Camera/Weapons/Sniper/Model").activeSelf());
    t->input().setMouseButton(1, false);
    t.seconds(1.0);
    EXPECT_NEAR(camera.fieldOfView, 60.0f, 0.1f);
    EXPECT_FLOAT_EQ(look.workingSensitivity(), 4.0f);
    EXPECT_TRUE(t.at("Player/Main Camera/Weapons/Sniper/Model").activeSelf());
}

TEST_F(FirstPersonPlayer, OneFingerOnTheStickWalksWhileAnotherOnTheRightHalfLooks) {
    t.live(withPlayer(""));
    t.frames(2);
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    const glm::vec3 start = t.at("Player").transform().position();
    // The stick's middle is at (170, 170) of the 1280 x 720 screen; full forward is 90 above.
    t->input().setTouch(1, {170, 170}, true);
    t->input().setTouch(2, {900, 360}, true);
    t.frames(1);
    for (int i = 1; i <= 20; ++i) {
        t->input().setTouch(1, {170, 260}, true);
        t->input().setTouch(2, {900.0f + 10.0f * float(i), 360}, true);
        t.frames(1);
    }
    t.frames(30);
    EXPECT_GT(look.yaw(), 5.0f) << "the drag on the right half turned the view to the right";
    const glm::vec3 moved = t.at("Player").transform().position() - start;
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 1.0f) << "the stick walked the player";
    // A mouse drag over the same half turns nothing: the mouse looks by moving.
    t->input().setTouch(1, {170, 260}, false);
    t->input().setTouch(2, {1100, 360}, false);
    t.frames(60);
    const float yaw = look.yaw();
    t->input().setMousePosition({900, 360});
    t->input().setMouseButton(0, true);
    t.frames(1);
    t->input().setMousePosition({1100, 360});
    t.frames(5);
    t->input().setMouseButton(0, false);
    t.frames(30);
    EXPECT_NEAR(look.yaw(), yaw, 1e-3f);
}

// Three thumbs' worth at once (stick, FIRE, the look area): both drags turn the view, each as far
// as it went; a finger lifted leaves the others as they were, and the stick's lifted recentres it.
TEST_F(FirstPersonPlayer, ADragFromFireTurnsTheViewWhileItFiresBesideTheStickAndTheLookArea) {
    engine::LookSettings::smoothSpeed = 1.0f;
    t.live(withPlayer(""));
    t.frames(2);
    auto& look = *t.at("Player/Main Camera").getComponent<MouseLook>();
    engine::Input& in = t->input();
    const float yaw = look.yaw();
    // Screen (1280 x 720): the stick at (170, 170), FIRE at (1130, 170), the look area above.
    in.setTouch(1, {170, 170}, true);
    in.setTouch(2, {1130, 170}, true);
    in.setTouch(3, {900, 500}, true);
    t.frames(1);
    // FIRE's finger drags 10 pixels a step, the look finger 5: its first step is under the drag
    // threshold (8), a press still, so it counts 19 of its 20 steps.
    for (int i = 1; i <= 20; ++i) {
        in.setTouch(1, {170, 260}, true);
        in.setTouch(2, {1130.0f - 10.0f * float(i), 170}, true);
        in.setTouch(3, {900.0f + 5.0f * float(i), 500}, true);
        t.frames(1);
    }
    const float sensitivity = look.workingSensitivity();
    EXPECT_NEAR(look.yaw(), yaw + (-200.0f + 95.0f) * 0.1f * sensitivity, 1e-2f)
        << "the drag from FIRE to the left outweighs the look area's to the right";
    EXPECT_TRUE(in.getDrivenButton("Fire1")) << "FIRE held all the way";
    EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f);

    in.setTouch(3, {1000, 500}, false);
    t.frames(2);
    EXPECT_TRUE(in.getDrivenButton("Fire1"));
    EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f) << "the look finger lifted, the stick still held";
    in.setTouch(1, {170, 260}, false);
    t.frames(2);
    EXPECT_EQ(in.getAxisRaw("Vertical"), 0.0f) << "the stick's finger gone: the stick recentres";
    EXPECT_TRUE(in.getDrivenButton("Fire1"));
    in.setTouch(2, {930, 170}, false);
    t.frames(2);
    EXPECT_FALSE(in.getDrivenButton("Fire1"));
}

class PlayerDeath : public test::PlayScene {};
class InALevel : public test::PlayScene {};

// In a level Escape goes back: it pauses, and the stopped clock frees the pointer; on the pause
// panel it resumes, and the pointer is the look's again at once, with no click on the view.
TEST_F(InALevel, EscapePausesWhichFreesThePointerAndResumingByEscapeTakesItAgain) {
    load("Dry");
    t.frames(2);
    engine::Input& in = t->input();
    auto press = [&] {
        in.setKey(engine::Key::Escape, true);
        t.frames(1);
        in.setKey(engine::Key::Escape, false);
        t.frames(1);
    };
    ASSERT_TRUE(in.cursorLocked());
    press();
    EXPECT_EQ(t->clock().timeScale(), 0.0f);
    EXPECT_TRUE(t.at("Canvas/Pause").activeInHierarchy());
    EXPECT_FALSE(in.cursorLocked()) << "the pause panel wants the pointer";
    press();
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
    EXPECT_FALSE(t.at("Canvas/Pause").activeInHierarchy());
    EXPECT_TRUE(in.cursorLocked()) << "back in the fight, looking with the mouse";
}

TEST_F(PlayerDeath,
       InAPlaySceneTheLevelControllersPanelDecidesElseTheSceneIsLoadedAgainAfterAFade) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "the player's own rule" : "the level controller's rule");
        test::resetProcessWideState();
        load("Dry");
        t.frames(2);
        engine::ObjectRef before(&t.at("Player"));
        t.at("Player").getComponent<FPSPlayer>()->reloadOnDeath = reload;
        t.at("Player").getComponent<engine::PlayerHealth>()->Damage(100);
        t.seconds(0.5);
        EXPECT_TRUE(before) << "no reload before the fade is over";
        EXPECT_EQ(t->clock().timeScale(), 0.0f)
            << "the level controller freezes the game either way";
        t.seconds(1.2);
        EXPECT_EQ(static_cast<bool>(before), !reload);
        if (!reload) {
            EXPECT_TRUE(t.at("Canvas/GameOver").activeInHierarchy());
        } else {
            EXPECT_EQ(t.at("Player").getComponent<engine::PlayerHealth>()->currentHealth, 100);
        }
    }
}

}  // namespace
