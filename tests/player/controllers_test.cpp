// The characters a player steers: the melee character's state after a step for each input, its
// lock while an attack or hit plays, the third-person motor on slopes, and the follow cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "player/FollowCameras.h"
#include "player/MeleeCharacterController.h"
#include "player/TP_Motor.h"
#include "support/test_engine.h"

namespace {

using player::CharacterState;
using player::MeleeCharacterController;

const char* kArena = R"({"objects": [
  {"name": "Main Camera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Brute", "position": [0, 1, 0], "children": [
     {"name": "Blade", "components": [{"type": "BoxCollider", "isTrigger": true}]}],
   "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 2}, {"type": "RigidBody", "mass": 60},
     {"type": "AudioSource"},
     {"type": "AnimationPlayer", "clips": [{"name": "idle", "loop": true}, {"name": "walk", "loop": true},
        {"name": "run", "loop": true}, {"name": "fall"}, {"name": "swing", "length": 0.6}, {"name": "hit", "length": 0.8}]},
     {"type": "MeleeCharacterController", "attackingObjects": ["Brute/Blade"], "AttackAnimations": ["swing"],
      "HittedPlayerAnim": "hit", "run": "run", "walk": "walk", "idle": "idle", "falling": "fall",
      "footStepSound": "footstep", "walkFootStepSeconds": 0.4, "runFootStepSeconds": 0.25}]}]})";

class Melee : public ::testing::Test {
protected:
    Melee() {
        MeleeCharacterController::isWater = false;
        t.live(kArena);
        t.frames(30, 0.02);  // settle on the floor: grounded from the contacts
    }
    MeleeCharacterController& brute() {
        return *t.at("Brute").getComponent<MeleeCharacterController>();
    }
    void release() {
        engine::Input& in = t->input();
        in.setKey(engine::Key::LeftShift, false);
        in.setKey(engine::Key::W, false);
        in.setAxis("Vertical", 0.0f);
        in.setAxis("Horizontal", 0.0f);
        in.setMouseButton(1, false);
        in.setButton("Jump", false);
    }
    test::TestEngine t;
};

TEST_F(Melee, TheStateAfterAStepFollowsTheInput) {
    struct Case {
        const char* name;
        bool shift;
        float vertical, horizontal;
        bool attack, jump;
        CharacterState state;
        bool canJump = true;
        bool locked = false;  // an attack from the code path plays when the step comes
    };
    for (const Case& c :
         {Case{"nothing", false, 0, 0, false, false, CharacterState::Idle},
          Case{"forward", false, 1, 0, false, false, CharacterState::Walking},
          Case{"sideways", false, 0, 1, false, false, CharacterState::Walking},
          Case{"shift and forward", true, 1, 0, false, false, CharacterState::Running},
          Case{"shift alone", true, 0, 0, false, false, CharacterState::Idle},
          // Running looks at "Vertical" only: turning on the spot while shift is held is idle.
          Case{"shift and sideways", true, 0, 1, false, false, CharacterState::Idle},
          Case{"jump", false, 0, 0, false, true, CharacterState::Jumping},
          // The jump comes after the walk in the step, and also after an attack started in it.
          Case{"forward and jump", false, 1, 0, false, true, CharacterState::Jumping},
          Case{"attack and jump", false, 0, 0, true, true, CharacterState::Jumping},
          Case{"jump not allowed", false, 0, 0, false, true, CharacterState::Idle, false},
          Case{"attack button", false, 1, 0, true, false, CharacterState::Attacking},
          Case{"locked, forward", false, 1, 0, false, false, CharacterState::Attacking, true, true},
          Case{"locked, shift and forward", true, 1, 0, false, false, CharacterState::Attacking,
               true, true},
          Case{"locked, jump", false, 0, 0, false, true, CharacterState::Jumping, true, true}}) {
        SCOPED_TRACE(c.name);
        release();
        t.frames(100, 0.02);  // back on the ground after a jump, any lock over
        ASSERT_TRUE(brute().grounded);
        ASSERT_FALSE(MeleeCharacterController::isWater);
        brute().canJump = c.canJump;
        if (c.locked) brute().Attack();
        engine::Input& in = t->input();
        in.setKey(engine::Key::LeftShift, c.shift);
        in.setAxis("Vertical", c.vertical);
        in.setAxis("Horizontal", c.horizontal);
        in.setMouseButton(1, c.attack);
        in.setButton("Jump", c.jump);
        t.frames(1, 0.02);
        EXPECT_EQ(brute()._characterState, c.state);
        EXPECT_EQ(MeleeCharacterController::isWater, c.attack || c.locked);
        release();
        brute().canJump = true;
    }
}

TEST_F(Melee, AnAttackShowsTheBladeOnlyWhileItPlaysAndLocksMovement) {
    EXPECT_FALSE(t.at("Brute/Blade").activeSelf()) << "hidden from creation";
    t->input().setMouseButton(1, true);
    t.frames(1, 0.02);
    EXPECT_TRUE(t.at("Brute/Blade").activeSelf());
    t->input().setMouseButton(1, false);
    t->input().setAxis("Vertical", 1.0f);
    const float z = t.at("Brute").transform().position().z;
    t.frames(20, 0.02);  // 0.4 s of the 0.6 s swing
    EXPECT_TRUE(MeleeCharacterController::isWater);
    EXPECT_NEAR(t.at("Brute").transform().position().z, z, 0.05f)
        << "no walking while the attack plays";
    t.frames(15, 0.02);
    EXPECT_FALSE(MeleeCharacterController::isWater);
    EXPECT_FALSE(t.at("Brute/Blade").activeSelf()) << "hidden again when the swing ends";
    t.frames(30, 0.02);
    EXPECT_GT(t.at("Brute").transform().position().z, z + 0.5f) << "walks once free";
    EXPECT_LE(std::abs(brute().velocityChange.z), 10.0f);
}

TEST_F(Melee, AHitReactionLocksForItsTimeAndTheCodePathAttacksInTheAir) {
    brute().hittedPlyer();
    EXPECT_TRUE(MeleeCharacterController::isWater);
    t.frames(60, 0.02);
    EXPECT_TRUE(MeleeCharacterController::isWater) << "1.2 s into the 1.3 s reaction";
    t.frames(6, 0.02);
    EXPECT_FALSE(MeleeCharacterController::isWater);
    EXPECT_EQ(brute()._characterState, CharacterState::Idle);
    t->input().setButton("Jump", true);
    t.frames(1, 0.02);
    t->input().setButton("Jump", false);
    t.frames(5, 0.02);
    ASSERT_FALSE(brute().grounded);
    brute().Attack();
    EXPECT_TRUE(MeleeCharacterController::isWater) << "Attack() needs no ground";
    EXPECT_FALSE(t.at("Brute/Blade").activeSelf()) << "and shows no blade";
}

TEST(MeleeJump, TakeOffSpeedFromHeightAndGravity) {
    MeleeCharacterController c;
    EXPECT_NEAR(c.CalculateJumpVerticalwalkSpeed(), 6.3246f, 1e-4f);
}

// ---------------------------------------------------------------- the simpler mover

const char* kYard = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"name": "Mover", "position": [0, 1, 0], "components": [{"type": "CapsuleCollider", "radius": 0.4, "height": 2},
     {"type": "RigidBody", "mass": 1}, {"type": "NewController"}]}]})";

// One physics step of 0.02 s: the input direction at 400 (walking) or 700 (sprinting, "Fire1")
// times the step, and a held "Jump" on the ground lifts the body by its impulse of 100 even though
// the step replaces the velocity.
TEST(SimpleMover, OneStepMovesAtTheWalkOrSprintSpeedAndJumpsFromTheGround) {
    struct Case {
        const char* name;
        float vertical, horizontal;
        bool sprint, jump;
        glm::vec3 velocity;  // horizontal velocity after the step
        float speed;
        bool rises;
        float yaw = 0.0f;  // half way towards the input's direction in one step
    };
    for (const Case& c :
         {Case{"still", 0, 0, false, false, {0, 0, 0}, 400, false},
          Case{"forward", 1, 0, false, false, {0, 0, 8}, 400, false},
          Case{"sprint forward", 1, 0, true, false, {0, 0, 14}, 700, false},
          Case{"diagonal, normalised", 1, 1, false, false, {5.657f, 0, 5.657f}, 400, false, 22.5f},
          Case{"right", 0, 1, false, false, {8, 0, 0}, 400, false, 45.0f},
          Case{"jump", 0, 0, false, true, {0, 0, 0}, 400, true},
          Case{"forward and jump", 1, 0, false, true, {0, 0, 8}, 400, true}}) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        t.live(kYard);
        t.frames(10, 0.02);  // settle on the floor
        auto& mover = *t.at("Mover").getComponent<player::NewController>();
        ASSERT_TRUE(mover.grounded);
        const float y = t.at("Mover").transform().position().y;
        t->input().setAxis("Vertical", c.vertical);
        t->input().setAxis("Horizontal", c.horizontal);
        t->input().setButton("Fire1", c.sprint);
        t->input().setButton("Jump", c.jump);
        t.frames(1, 0.02);
        const glm::vec3 v = t.at("Mover").getComponent<engine::RigidBody>()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 0.1f) << "less the floor's friction";
        EXPECT_NEAR(v.z, c.velocity.z, 0.1f);
        EXPECT_FLOAT_EQ(mover.speed, c.speed);
        EXPECT_NEAR(t.at("Mover").transform().eulerAngles().y, c.yaw, 0.01f);
        const float rise = t.at("Mover").transform().position().y - y;
        if (c.rises)
            EXPECT_GT(rise, 1.0f) << "100 up for one step of a body of mass 1";
        else
            EXPECT_LT(rise, 0.05f);
    }
}

// ---------------------------------------------------------------- the third-person motor

std::string slope(float degrees) {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"name": "Ramp", "rotation": [)" +
           std::to_string(-degrees) + R"(, 0, 0], "position": [0, 0, 10],
       "components": [{"type": "BoxCollider", "size": [20, 1, 40]}]},
      {"name": "Walker", "position": [0, 6, 10], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8},
         {"type": "TP_Controller"}, {"type": "TP_Motor"}]}]})";
}

// Pushing up a ramp. One gentler than the capsule's slope limit (45 degrees) is walked up. One
// between that and the motor's slide threshold (about 53 degrees) is a wall: no step-up climbs
// it and the motor does not slide on it. One steeper slides the character down at the slide
// speed whatever the input.
TEST(ThirdPerson, WalksUpAGentleSlopeAndSlidesDownASteepOne) {
    enum Outcome { Climbs, Holds, Slides };
    struct Case {
        float degrees;
        Outcome outcome;
    };
    for (const Case& c :
         {Case{25.0f, Climbs}, Case{40.0f, Climbs}, Case{50.0f, Holds}, Case{60.0f, Slides}}) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        test::TestEngine t;
        t.live(slope(c.degrees));
        t.frames(90);  // fall onto the ramp
        const glm::vec3 start = t.at("Walker").transform().position();
        t->input().setAxis("Vertical", 1.0f);  // up the ramp, away from the camera
        t.frames(60);
        const glm::vec3 end = t.at("Walker").transform().position();
        switch (c.outcome) {
            case Climbs:
                EXPECT_GT(end.y, start.y + 0.5f) << "walked up";
                EXPECT_GT(end.z, start.z + 1.0f);
                break;
            case Holds:
                EXPECT_NEAR(end.y, start.y, 0.05f) << "neither climbed nor slid";
                EXPECT_NEAR(end.z, start.z, 0.05f);
                break;
            case Slides:
                // 10 units a second along the slope, less the frames it takes to start.
                EXPECT_LT(glm::distance(end, start), 10.5f);
                EXPECT_GT(glm::distance(end, start), 8.0f) << "slid at the slide speed";
                EXPECT_LT(end.z, start.z - 4.0f) << "down towards the foot of the ramp";
                break;
        }
        EXPECT_TRUE(t.at("Walker").getComponent<engine::CharacterBody>()->isGrounded())
            << "standing on the ramp, steep or not";
    }
}

// The walker's speed does not depend on how high it stands: on a terrace 10 up it covers the
// ground it covers at the foot (the height stands in for the vertical part of the move, but
// counted in the length limit it would cut the speed to a tenth up there).
TEST(ThirdPerson, TheSpeedDoesNotDependOnTheHeight) {
    std::vector<float> covered;
    for (float height : {0.0f, 10.0f}) {
        SCOPED_TRACE("height " + std::to_string(height));
        test::TestEngine t;
        t.live(R"({"objects": [
          {"name": "Main Camera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
          {"name": "Floor", "position": [0, )" +
               std::to_string(height - 0.5f) +
               R"(, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
          {"name": "Walker", "position": [0, )" +
               std::to_string(height + 0.92f) +
               R"(, 0], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8},
             {"type": "TP_Controller"}, {"type": "TP_Motor"}]}]})");
        t.frames(30);
        const glm::vec3 at = t.at("Walker").transform().position();
        t->input().setAxis("Vertical", 1.0f);
        t.frames(30);
        covered.push_back(t.at("Walker").transform().position().z - at.z);
    }
    EXPECT_GT(covered[0], 5.0f);
    EXPECT_NEAR(covered[1], covered[0], 0.01f);
}

TEST(ThirdPerson, SmallAxisValuesAreTheDeadZoneAndNothingMovesWithoutACamera) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Main Camera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
      {"name": "Walker", "position": [0, 0.9, 0], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8},
         {"type": "TP_Controller"}, {"type": "TP_Motor"}]}]})");
    t.frames(30);
    const glm::vec3 at = t.at("Walker").transform().position();
    t->input().setAxis("Horizontal", 0.3f);
    t.frames(30);
    EXPECT_NEAR(glm::distance(t.at("Walker").transform().position(), at), 0.0f, 0.01f);
    t->input().setAxis("Horizontal", 0.31f);
    t.frames(30);
    EXPECT_GT(t.at("Walker").transform().position().x, at.x + 0.5f) << "0.31 is past the dead zone";
}

// The facing for each way the stick is pushed, off the camera's yaw (30 here), and the walk that
// goes with it: forward is away from the camera whatever the camera's yaw. Forward and left faces
// 305 degrees round but walks to 315, between forward and left.
TEST(ThirdPerson, TheStickTurnsTheWalkerOffTheCamerasYawAndMovesItThatWay) {
    struct Case {
        float vertical, horizontal;
        float faces, walks;  // degrees off the camera's yaw
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{1, -1, 305, 315}, Case{1, 1, 45, 45},
                          Case{-1, 0, 180, 180}, Case{-1, -1, 225, 225}, Case{-1, 1, 135, 135},
                          Case{0, 1, 90, 90}, Case{0, -1, 270, 270}}) {
        SCOPED_TRACE("vertical " + std::to_string(c.vertical) + ", horizontal " +
                     std::to_string(c.horizontal));
        test::TestEngine t;
        t.live(R"({"objects": [
          {"name": "Main Camera", "position": [0, 3, -8], "rotation": [0, 30, 0], "components": [{"type": "Camera"}]},
          {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
          {"name": "Walker", "position": [0, 0.92, 0], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8},
             {"type": "TP_Controller"}, {"type": "TP_Motor"}]}]})");
        t.frames(30);
        const glm::vec3 at = t.at("Walker").transform().position();
        t->input().setAxis("Vertical", c.vertical);
        t->input().setAxis("Horizontal", c.horizontal);
        t.frames(30);
        const glm::quat facing = glm::angleAxis(glm::radians(30.0f + c.faces), glm::vec3(0, 1, 0));
        EXPECT_GT(std::abs(glm::dot(player::TP_Motor::Instance->Rotation, facing)), 0.9999f);
        const glm::vec3 moved = t.at("Walker").transform().position() - at;
        const float yaw = glm::radians(30.0f + c.walks);
        const glm::vec3 way(std::sin(yaw), 0.0f, std::cos(yaw));
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), way), 0.999f);
    }
}

TEST(ThirdPerson, FallingSpeedStopsGrowingPastTheTerminalVelocityAndIsOneDownOnTheGround) {
    test::TestEngine t;
    t.live(R"({"objects": [
      {"name": "Main Camera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"name": "Walker", "position": [0, 200, 0], "components": [{"type": "CharacterBody", "radius": 0.4, "height": 1.8},
         {"type": "TP_Controller"}, {"type": "TP_Motor"}]}]})");
    const player::TP_Motor& motor = *player::TP_Motor::Instance.get();
    t.frames(30);
    EXPECT_NEAR(motor.MoveVector.y, -10.0f * 31 / 60, 0.2f) << "10 a second more";
    t.frames(150);
    EXPECT_LE(motor.MoveVector.y, -20.0f);
    EXPECT_GE(motor.MoveVector.y, -20.0f - 10.0f / 60 - 1e-4f) << "no more once past 20";
    t.frames(600);
    ASSERT_TRUE(t.at("Walker").getComponent<engine::CharacterBody>()->isGrounded());
    EXPECT_FLOAT_EQ(motor.MoveVector.y, -1.0f);
}

// ---------------------------------------------------------------- follow cameras

// The camera stays at its starting offset behind the target's yaw however far the target turns
// (a yaw past 90 degrees, read back from the rotation, comes out with pitch and roll of 180), and a
// swipe ("Mouse X") turns the target by rotateSpeed a unit.
TEST(FollowCameras, MyCameraKeepsItsOffsetBehindATurningTarget) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Hero", "position": [0, 0, 0]},
      {"name": "Cam", "position": [0, 2, -5], "components": [{"type": "MyCamera", "target": "Hero"}]}]})");
    t.frames(1);
    for (float yaw : {90.0f, 135.0f, 180.0f, -120.0f, 30.0f}) {
        SCOPED_TRACE("yaw " + std::to_string(yaw));
        t.at("Hero").transform().setEulerAngles({0, yaw, 0});
        t.at("Hero").transform().setPosition({3, 0, 1});
        t.frames(1);
        const glm::vec3 cam = t.at("Cam").transform().position();
        const glm::vec3 behind =
            glm::vec3(3, 0, 1) -
            glm::vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * 5.0f;
        EXPECT_NEAR(cam.x, behind.x, 1e-4f);
        EXPECT_NEAR(cam.y, 2.0f, 1e-4f);
        EXPECT_NEAR(cam.z, behind.z, 1e-4f);
        const glm::vec3 look = t.at("Cam").transform().forward();
        EXPECT_GT(glm::dot(look, glm::normalize(glm::vec3(3, 0, 1) - cam)), 0.999f)
            << "and looks at it";
    }
    t->input().setAxis("Mouse X", 3.0f);
    t.frames(2);
    t->input().setAxis("Mouse X", 0.0f);
    t.frames(1);
    EXPECT_NEAR(t.at("Hero").transform().eulerAngles().y, 60.0f, 1e-3f)
        << "two frames of 3 x 5 degrees";
}

TEST(FollowCameras, ConstantDistanceKeepsItsWorldDirectionAndCountsTheTargetsScale) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Target", "scale": [2, 2, 2]},
      {"name": "Flare", "position": [0, 0, 3], "components": [{"type": "ConstantDistance", "Target": "Target"}]}]})");
    t.frames(1);
    EXPECT_NEAR(glm::distance(t.at("Flare").transform().position(), glm::vec3(0, 0, 20)), 0.0f,
                1e-3f)
        << "distance 10 in the target's units of scale 2";
    t.at("Target").transform().setEulerAngles({0, 70, 30});
    t.at("Target").transform().setPosition({1, 1, 1});
    t.frames(1);
    EXPECT_NEAR(glm::distance(t.at("Flare").transform().position(), glm::vec3(1, 1, 21)), 0.0f,
                1e-3f)
        << "the same world direction whatever the rotation";
}

}  // namespace
