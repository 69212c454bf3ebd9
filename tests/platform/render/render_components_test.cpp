// What the renderer finds without walking the scene: the mesh renderers, cameras and lights that
// are switched on, kept as they switch on and off, are destroyed, or their scene is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/render/render_components.h"
#include "support/test_engine.h"

namespace {

// Holder/D starts inactive and E's renderer disabled; Near and Far are cameras of equal depth,
// Far first in the scene; Top's depth is above both but it starts disabled.
const char* kScene = R"({"objects": [
  {"name": "Far", "components": [{"type": "Camera"}]},
  {"name": "Near", "components": [{"type": "Camera"}]},
  {"name": "Top", "components": [{"type": "Camera", "depth": 2, "enabled": false}]},
  {"name": "Sun", "components": [{"type": "Light"}]},
  {"name": "Moon", "components": [{"type": "Light"}]},
  {"name": "A", "components": [{"type": "MeshRenderer"}]},
  {"name": "B", "components": [{"type": "MeshRenderer"}], "children": [
    {"name": "C", "components": [{"type": "MeshRenderer"}]}]},
  {"name": "Holder", "children": [{"name": "D", "active": false, "components": [{"type": "MeshRenderer"}]}]},
  {"name": "E", "components": [{"type": "MeshRenderer", "enabled": false}]}]})";

template <class T>
T& on(engine::World& world, const char* path) {
    return *world.findPath(path)->getComponent<T>();
}

std::string switchedOnIn(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (const engine::MeshRenderer* r : engine::MeshRenderer::switchedOn(*scene.world()))
        if (r->object().scene() == &scene) names.push_back(r->object().name());
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string& n : names) s += n;
    return s;
}

TEST(SwitchedOnLists, FollowEnablingActivationDestructionAndTheSceneBeingReplaced) {
    test::TestEngine t;
    engine::Scene* scene = &t.live(kScene);
    t.frames(1);
    engine::World& world = t->world();
    struct Case {
        const char* step;
        std::function<void()> change;
        const char* renderers;
        const char* camera;
        const char* light;
    };
    const Case cases[] = {
        {"as loaded", [] {}, "ABC", "Far", "Sun"},
        {"D's object switched on", [&] { world.findPath("Holder/D")->setActive(true); }, "ABCD",
         "Far", "Sun"},
        {"E's renderer enabled", [&] { on<engine::MeshRenderer>(world, "E").setEnabled(true); },
         "ABCDE", "Far", "Sun"},
        {"B switched off, its child with it", [&] { world.findPath("B")->setActive(false); }, "ADE",
         "Far", "Sun"},
        {"A destroyed", [&] { world.destroy(*world.findPath("A")); }, "DE", "Far", "Sun"},
        {"B back on", [&] { world.findPath("B")->setActive(true); }, "BCDE", "Far", "Sun"},
        {"the first camera and light disabled",
         [&] {
             on<engine::Camera>(world, "Far").setEnabled(false);
             on<engine::Light>(world, "Sun").setEnabled(false);
         },
         "BCDE", "Near", "Moon"},
        {"both on again: the first in the scene wins the tie",
         [&] {
             on<engine::Camera>(world, "Far").setEnabled(true);
             on<engine::Light>(world, "Sun").setEnabled(true);
         },
         "BCDE", "Far", "Sun"},
        {"a deeper camera enabled", [&] { on<engine::Camera>(world, "Top").setEnabled(true); },
         "BCDE", "Top", "Sun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.change();
        t.frames(1);
        EXPECT_EQ(switchedOnIn(*scene), c.renderers);
        ASSERT_NE(engine::Camera::main(), nullptr);
        EXPECT_EQ(engine::Camera::main()->object().name(), c.camera);
        ASSERT_NE(engine::Light::of(*scene), nullptr);
        EXPECT_EQ(engine::Light::of(*scene)->object().name(), c.light);
    }

    // Another engine's switched-on components are in its own world's list, never in this one's.
    const size_t before = engine::MeshRenderer::switchedOn(world).size();
    {
        test::TestEngine other;
        other.live(R"({"objects": [{"name": "G", "components": [{"type": "MeshRenderer"}]}]})");
        other.frames(1);
        EXPECT_EQ(engine::MeshRenderer::switchedOn(other->world()).size(), 1u);
        EXPECT_EQ(engine::MeshRenderer::switchedOn(world).size(), before);
        EXPECT_EQ(switchedOnIn(*scene), "BCDE");
    }
    EXPECT_EQ(engine::MeshRenderer::switchedOn(world).size(), before)
        << "another world's renderers leave nothing behind";

    // A new scene in its place: the old one's renderers are gone from the list.
    scene = &t.live(R"({"objects": [{"name": "H", "components": [{"type": "MeshRenderer"}]}]})");
    t.frames(1);
    EXPECT_EQ(switchedOnIn(*scene), "H");
    EXPECT_EQ(engine::MeshRenderer::switchedOn().size(), before - 4 + 1);
    EXPECT_EQ(engine::Camera::main(), nullptr) << "the new scene has no camera";
}

}  // namespace
