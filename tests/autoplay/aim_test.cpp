// The bot's hand on the mouse: through the look's own smoothing it brings the view onto what it
// wants, turning no faster than its hand may, without overshooting, and knows where it has pointed
// the look before the view gets there.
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
    float smoothing;  // the look setting
    autoplay::Angles want;
    autoplay::Angles expected;  // where the view comes to rest (the pitch within the look's limits)
};

class BotAim : public ::testing::TestWithParam<AimCase> {
protected:
    ~BotAim() override { engine::LookSettings::smoothSpeed = 0.35f; }
    test::TestEngine t;
};

TEST_P(BotAim, BringsTheSmoothedViewOntoTheTargetWithinItsTurnRateAndNoOvershoot) {
    const AimCase& c = GetParam();
    engine::LookSettings::smoothSpeed = c.smoothing;
    t.live(R"({"objects": [{"prefab": "player", "name": "Player"}]})");
    t.frames(1);
    auto& look = *t.at("Player/Main Camera").getComponent<engine::MouseLook>();
    autoplay::Hands hands(t->input());
    autoplay::Aim aim;
    constexpr float kMaxTurn = 5.0f;  // degrees a frame
    const float dt = 1.0f / 60.0f;
    const float startYaw = look.yaw();
    const float total = std::abs(autoplay::turnBetween(startYaw, c.want.yaw));
    float lastPointedYaw = startYaw;
    int handDoneAt = -1;
    for (int f = 0; f < 600; ++f) {
        aim.observe(look, autoplay::lookShare(engine::LookSettings::smoothSpeed, dt));
        const float before = aim.pointed().yaw;
        hands.look(aim.towards(look, c.want, kMaxTurn));
        EXPECT_LE(std::abs(aim.pointed().yaw - before), kMaxTurn + 1e-3f) << "frame " << f;
        lastPointedYaw = aim.pointed().yaw;
        if (handDoneAt < 0 && std::abs(autoplay::turnBetween(lastPointedYaw, c.want.yaw)) < 1e-3f)
            handDoneAt = f;
        t.frames(1);
        // The view never goes past where the hand points (no overshoot across the target).
        EXPECT_LE(std::abs(autoplay::turnBetween(startYaw, look.yaw())), total + 0.05f)
            << "frame " << f;
    }
    EXPECT_GE(handDoneAt, int(total / kMaxTurn) - 1) << "the hand took its time";
    EXPECT_NEAR(autoplay::turnBetween(look.yaw(), c.expected.yaw), 0.0f, 0.05f);
    EXPECT_NEAR(look.pitch(), c.expected.pitch, 0.05f);
    EXPECT_NEAR(aim.pointed().pitch, c.expected.pitch, 0.05f) << "the hand knows where it pointed";
}

INSTANTIATE_TEST_SUITE_P(
    Smoothings, BotAim,
    ::testing::Values(
        AimCase{1.0f, {90.0f, 0.0f}, {90.0f, 0.0f}},          // no smoothing
        AimCase{0.35f, {-170.0f, 30.0f}, {-170.0f, 30.0f}},   // the default, the long way round
        AimCase{0.05f, {45.0f, -20.0f}, {45.0f, -20.0f}},     // heavy smoothing
        AimCase{0.35f, {10.0f, -120.0f}, {10.0f, -80.0f}}));  // above the look's limit

}  // namespace
