/*
 * Drives one object back and forth with move tweens on a live test scene, checking its position in
 * mid-flight, its exact arrival, the completion message and the refusal of an unknown ease name.
 */
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"
#include "support/probe.h"
#include "support/test_engine.h"

using test::Probe;

TEST(Tween, ArrivesAtItsTargetAfterDistanceOverSpeedAndSendsItsMessage) {
    // The event list is static and outlives a test, so it is emptied before the counts below.
    Probe::events.clear();
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Mover", "position": [0, 0, 0]},
                           {"name": "Listener", "components": [{"type": "Probe", "label": "l", "updates": false}]}]})");
    engine::SceneObject& mover = t.at("Mover");
    engine::MoveToArgs args;
    args.position = {4, 0, 0};
    args.speed = 2.0f;  // 2 seconds
    args.easetype = "easeInOutQuad";
    args.oncompletetarget = &t.at("Listener");
    args.oncomplete = "Ping";
    ASSERT_TRUE(engine::Tween::moveTo(mover, args));
    t.seconds(1.0);
    EXPECT_NEAR(mover.transform().position().x, 2.0f, 0.1f)
        << "half way at half time on a symmetric curve";
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "l:Ping"), 0);
    // 1.98 of the 2 seconds have run here; the next 0.05 cross the end.
    t.seconds(0.98);
    EXPECT_LT(mover.transform().position().x, 4.0f);
    t.seconds(0.05);
    EXPECT_EQ(mover.transform().position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(std::count(Probe::events.begin(), Probe::events.end(), "l:Ping"), 1);

    // The same args carry the listener, speed and ease into the way back, again 4 units in 2
    // seconds.
    args.position = {0, 0, 0};
    args.oncomplete = "NobodyHandlesThis";
    ASSERT_TRUE(engine::Tween::moveTo(mover, args));
    t.seconds(2.1);
    EXPECT_EQ(mover.transform().position(), glm::vec3(0, 0, 0))
        << "a message without receiver is ignored";
    args.easetype = "wobbly";
    EXPECT_FALSE(engine::Tween::moveTo(mover, args));
}
