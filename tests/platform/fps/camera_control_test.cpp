// The first-person camera's control is found by what it is, not by what its object is called.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/fps/camera_control.h"
#include "support/test_engine.h"

namespace {

TEST(CameraControl, TheMainOneIsTheRunningScenesWhateverItsObjectIsCalled) {
    test::TestEngine t;
    t.live(R"({"objects": [{"name": "Props"},
                           {"name": "Rig", "children": [{"name": "Eye", "components": [
                               {"type": "CameraControl"}]}]}]})");
    t.frames(1);
    ASSERT_NE(engine::CameraControl::main(), nullptr) << "a camera not named \"Main Camera\"";
    EXPECT_EQ(&engine::CameraControl::main()->object(), &t.at("Rig/Eye"));
    t.at("Rig").setActive(false);
    EXPECT_EQ(engine::CameraControl::main(), nullptr) << "a switched-off rig has no main camera";
}

}  // namespace
