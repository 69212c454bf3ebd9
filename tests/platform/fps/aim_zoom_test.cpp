// The sights narrow whatever lens they are given, not only the renderer's camera: the view angle
// follows the weapon's zoom while the right button is held and comes back on release; a camera
// object without a lens is said, not zoomed.
#include <gtest/gtest.h>

#include "platform/core/lens.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/reflect/describe.h"
#include "support/shooter.h"
#include "support/test_engine.h"

namespace aimtest {

// A lens that is nothing but its angle.
class BareLens : public engine::Component, public engine::Lens {
    COMPONENT(BareLens)
public:
    float angle = 70.0f;
    float viewAngle() const override { return angle; }
    void setViewAngle(float degrees) override { angle = degrees; }
};

void BareLens::describe(engine::Describe<BareLens>& d) {
    d.field("angle", &BareLens::angle);
}
DEFINE_COMPONENT(BareLens)

}  // namespace aimtest

namespace {

std::string sights(const std::string& viewComponents) {
    return R"(, {"name": "View", "components": [)" + viewComponents + R"(]},
      {"name": "Sights", "components": [{"type": "AimZoom", "weapons": "Player/Eye/Weapons",
        "camera": "View", "zoomSpeed": 30}]})";
}

class Sights : public ::testing::Test {
protected:
    Sights() { engine::TypeRegistry::add<aimtest::BareLens>(); }
    test::TestEngine t;
};

TEST_F(Sights, NarrowAnyLensToTheWeaponsAngleWhileTheRightButtonIsHeld) {
    t.live(fpstest::shooterScene(R"(, "canZoom": true, "zoomFov": 20)",
                                 sights(R"({"type": "BareLens", "angle": 70})")));
    t.frames(1);
    auto& lens = *t.at("View").getComponent<aimtest::BareLens>();
    EXPECT_FLOAT_EQ(lens.angle, 70.0f);
    t->input().setMouseButton(1, true);
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(lens.angle, 20.0f);
    t->input().setMouseButton(1, false);
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(lens.angle, 70.0f) << "back to the angle it had when the sights started";
}

TEST_F(Sights, LeaveTheLensAloneForAWeaponThatCannotZoom) {
    t.live(fpstest::shooterScene("", sights(R"({"type": "BareLens", "angle": 70})")));
    t.frames(1);
    t->input().setMouseButton(1, true);
    t.seconds(1.0);
    EXPECT_FLOAT_EQ(t.at("View").getComponent<aimtest::BareLens>()->angle, 70.0f);
}

TEST_F(Sights, SayWhenTheirCameraHasNoLens) {
    t.live(fpstest::shooterScene(R"(, "canZoom": true, "zoomFov": 20)", sights("")));
    t.frames(1);
    EXPECT_TRUE(engine::Log::contains("AimZoom on 'Sights': 'View' has no camera to zoom"));
    t->input().setMouseButton(1, true);
    t.seconds(0.5);  // nothing to zoom, nothing breaks
}

}  // namespace
