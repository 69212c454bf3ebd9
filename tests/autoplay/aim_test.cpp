// The bot's hand on the mouse: it does not know how far the view turns for a move of the mouse nor
// how the look smooths it, so it learns the first from watching the view and keeps track of where
// its hand has pointed. Through the look's own smoothing it brings the view onto what it wants,
// whatever the sensitivity, turning no faster than its hand may, and without overshooting.
#include <cmath>

#include <gtest/gtest.h>

#include "autoplay/aim.h"
#include "autoplay/hands.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/mouse_look.h"
#include "support/test_engine.h"

namespace {

struct AimCase {
    float smoothing;    // the look settings
    float sensitivity;  // degrees per unit of the mouse: what the hand must learn
    autoplay::Angles want;
    autoplay::Angles expected;  // where the view comes to rest (the pitch within the look's limits)
};

class BotAim : public ::testing::TestWithParam<AimCase> {
protected:
    ~BotAim() override {
        engine::LookSettings::smoothSpeed = 0.35f;
        engine::LookSettings::sensitivity = 4.0f;
    }
    test::TestEngine t;
};

autoplay::Angles shown(engine::SceneObject& camera) {
    return autoplay::anglesOf(camera.transform().forward());
}

TEST_P(BotAim, LearnsTheLookAndBringsTheViewOntoTheTargetWithinItsTurnRateAndNoOvershoot) {
    const AimCase& c = GetParam();
    engine::LookSettings::smoothSpeed = c.smoothing;
    engine::LookSettings::sensitivity = c.sensitivity;
    t.live(R"({"objects": [{"prefab": "player", "name": "Player"}]})");
    t.frames(1);
    engine::SceneObject& camera = t.at("Player/Main Camera");
    autoplay::Hands hands(t->input());
    autoplay::Aim aim;                // its first guess: 6 degrees a unit
    constexpr float kMaxTurn = 5.0f;  // degrees a frame
    const float startYaw = shown(camera).yaw;
    const float total = std::abs(autoplay::turnBetween(startYaw, c.want.yaw));
    for (int f = 0; f < 900; ++f) {
        aim.observe(shown(camera));
        const float before = aim.pointed().yaw;
        hands.look(aim.towards(c.want, kMaxTurn));
        EXPECT_LE(std::abs(autoplay::turnBetween(before, aim.pointed().yaw)), kMaxTurn + 1e-3f)
            << "frame " << f;
        t.frames(1);
        // The view never goes past the target (the first guess errs on the short side).
        EXPECT_LE(std::abs(autoplay::turnBetween(startYaw, shown(camera).yaw)), total + 0.05f)
            << "frame " << f;
    }
    const autoplay::Angles end = shown(camera);
    EXPECT_NEAR(autoplay::turnBetween(end.yaw, c.expected.yaw), 0.0f, 0.1f);
    EXPECT_NEAR(end.pitch, c.expected.pitch, 0.1f);
    EXPECT_NEAR(aim.gain().x, c.sensitivity, c.sensitivity * 0.03f)
        << "the hand learned how far the view turns";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, BotAim,
    ::testing::Values(AimCase{1.0f, 4.0f, {90.0f, 0.0f}, {90.0f, 0.0f}},          // no smoothing
                      AimCase{0.35f, 4.0f, {-170.0f, 30.0f}, {-170.0f, 30.0f}},   // the long way
                      AimCase{0.05f, 4.0f, {45.0f, -20.0f}, {45.0f, -20.0f}},     // heavy smoothing
                      AimCase{0.35f, 1.5f, {120.0f, 10.0f}, {120.0f, 10.0f}},     // a slow mouse
                      AimCase{0.35f, 4.0f, {10.0f, -120.0f}, {10.0f, -75.0f}}));  // past the reach

}  // namespace

// A look that gives less turn than the hand expects near the target (aim assist on a thumb slows
// it over an enemy) while the target keeps moving: the hand never comes to rest, so it must see
// the shortfall in how the view moves and make it up, or the crosshair trails the target for good.
TEST(BotAimOnAThumb, KeepsTheViewOnAMovingTargetThroughALookThatSlowsOverIt) {
    constexpr float kGain = 0.4f;    // degrees a unit of the thumb's drag
    constexpr float kShare = 0.35f;  // of the way left the view turns a frame
    autoplay::Aim aim({0.6f, 0.6f});
    float target = 20.0f, pointedAt = 0.0f, view = 0.0f;
    float worst = 0.0f;
    for (int f = 0; f < 600; ++f) {
        target += 25.0f / 60.0f;
        aim.observe({view, 0.0f});
        const glm::vec2 units = aim.towards({target, 0.0f}, 150.0f / 60.0f);
        // Over the target's middle the look turns at 40% of its speed, all of it 7 degrees off
        // (the assist's reach of a metre and a bit, at 10 m).
        const float off = std::min(std::abs(view - target) / 7.0f, 1.0f);
        const float friction = 0.4f + 0.6f * off * off * (3.0f - 2.0f * off);
        pointedAt += units.x * kGain * friction;
        view += (pointedAt - view) * kShare;
        if (f >= 240) worst = std::max(worst, std::abs(view - target));
    }
    EXPECT_LT(worst, 1.5f) << "the crosshair trailed the target by up to " << worst << " degrees";
}
