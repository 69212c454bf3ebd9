/*
 * Plays clips on objects loaded from JSON scenes and reads the resulting poses back from their
 * transforms, and checks the named values an Animator stores. The clip tests start a clip by name,
 * step the engine for a known time and compare the pose with the keys interpolated by hand. Poses
 * move on as frames run, so each pose check follows a call that steps frames.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_player.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "support/test_engine.h"

TEST(Animation, ClipsPlayForTheirLengthAndCrossFadesBlendPoses) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Body", "components": [{"type": "AnimationPlayer", "clips": [
        {"name": "idle", "length": 1.0, "loop": true, "curves": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]},
        {"name": "swing", "length": 0.5, "curves": [{"property": "position", "keys": [[0, 0, 2, 0], [0.5, 0, 2, 0]]}]}]}]}]})");
    engine::SceneObject& body = t.at("Body");
    auto& anim = *body.getComponent<engine::AnimationPlayer>();
    EXPECT_FLOAT_EQ(anim.clipLength("swing"), 0.5f);
    // An unknown clip name is an ordinary result and not an error: its length is 0 and Play
    // returns false.
    EXPECT_EQ(anim.clipLength("nope"), 0.0f);
    EXPECT_FALSE(anim.Play("nope"));

    ASSERT_TRUE(anim.Play("idle"));
    t.frames(1);
    ASSERT_TRUE(anim.CrossFade("swing", 0.2f));
    EXPECT_TRUE(anim.isPlaying("idle") && anim.isPlaying("swing")) << "both play during the fade";
    // Idle holds y at 0 and swing holds it at 2. After 0.1 s of the 0.2 s fade each weighs one
    // half, so y is about 0 * 0.5 + 2 * 0.5 = 1.
    t.seconds(0.1);
    EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 0.15f)
        << "half way through the fade, half of each pose";
    // Now 0.25 s after the fade began, past its 0.2 s, so swing alone sets the pose.
    t.seconds(0.15);
    EXPECT_FALSE(anim.isPlaying("idle")) << "the old clip ends with the fade";
    EXPECT_NEAR(body.transform().localPosition().y, 2.0f, 1e-4);
    // Swing has run 0.1 + 0.15 + 0.3 = 0.55 s, which is beyond its length of 0.5 s.
    t.seconds(0.3);
    EXPECT_FALSE(anim.isPlaying("swing")) << "a clip that does not loop ends after its length";
    EXPECT_FALSE(anim.isPlaying());
}

TEST(Animation, AnimatorParametersAndTriggers) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "A", "components": [{"type": "Animator"}]}]})");
    auto& a = *t.at("A").getComponent<engine::Animator>();
    a.SetBool("run", true);
    a.SetInteger("state", 3);
    a.SetFloat("speed", 1.5f);
    a.SetTrigger("attack");
    EXPECT_TRUE(a.GetBool("run"));
    EXPECT_EQ(a.GetInteger("state"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 1.5f);
    EXPECT_FALSE(a.GetBool("walk"));
    EXPECT_TRUE(a.ConsumeTrigger("attack"));
    EXPECT_FALSE(a.ConsumeTrigger("attack")) << "a trigger is used up once read";
}

// A character's clips move its parts: each curve names the part below the player's object, and a
// part no playing clip drives keeps its pose.
TEST(Animation, CurvesWithAPathMoveThePartsTheyName) {
    test::TestEngine t;
    t.live(
        R"({"objects": [{"name": "Hero", "children": [{"name": "ArmR", "children": [{"name": "Hand"}]}, {"name": "LegL"}],
      "components": [{"type": "AnimationPlayer", "clips": [
        {"name": "swing", "length": 1.0, "curves": [
          {"path": "ArmR", "property": "rotation", "keys": [[0, 0, 0, 0], [1, -90, 0, 0]]},
          {"path": "ArmR/Hand", "property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]}]},
        {"name": "step", "length": 1.0, "curves": [
          {"path": "LegL", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 1]]},
          {"path": "Knee", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 1]]}]}]}]}]})");
    auto& anim = *t.at("Hero").getComponent<engine::AnimationPlayer>();
    engine::Log::clear();
    // One frame is enough for the missing part to be reported, although the clip that names it has
    // not been played yet. The clip's other curve still works further down.
    t.frames(1);
    EXPECT_TRUE(engine::Log::contains("animation on 'Hero', clip 'step': no part 'Knee'"));
    ASSERT_TRUE(anim.Play("swing"));
    // Half way through the clip the arm has turned from 0 to -45 degrees, which reads back as 360
    // - 45 = 315, and the hand has grown from 1 to 1.5.
    t.seconds(0.5);
    EXPECT_NEAR(t.at("Hero/ArmR").transform().localEulerAngles().x, 315.0f, 1.0f);
    EXPECT_NEAR(t.at("Hero/ArmR/Hand").transform().localScale().x, 1.5f, 0.02f);
    EXPECT_EQ(t.at("Hero").transform().localPosition(), glm::vec3(0.0f))
        << "the object itself is not driven";
    // Play replaces the running clip. Had swing gone on for this half second, the arm would have
    // reached -90 degrees and would read 270.
    ASSERT_TRUE(anim.Play("step"));
    t.seconds(0.5);
    EXPECT_NEAR(t.at("Hero/LegL").transform().localPosition().z, 0.5f, 0.02f);
    EXPECT_NEAR(t.at("Hero/ArmR").transform().localEulerAngles().x, 315.0f, 1.0f)
        << "left where the swing put it";
}
