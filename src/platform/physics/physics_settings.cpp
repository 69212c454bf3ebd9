// A scene's physics settings: gravity and the layer pairs that pass through each other, read from
// its file into the collision matrix the world filters pairs by.
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"
#include "platform/scene/scene_builder.h"

namespace engine {

void PhysicsSettings::setCollision(int a, int b, bool collide) {
    const uint32_t ba = 1u << a, bb = 1u << b;
    collides[a] = collide ? collides[a] | bb : collides[a] & ~bb;
    collides[b] = collide ? collides[b] | ba : collides[b] & ~ba;
}

namespace {

// What a scene file says under "settings": {"physics": {...}}.
struct PhysicsSettingsFile {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<glm::ivec2> ignoreCollisions;  // layer pairs that pass through each other
    static void describe(Describe<PhysicsSettingsFile>& d) {
        d.field("gravity", &PhysicsSettingsFile::gravity)
            .field("ignoreCollisions", &PhysicsSettingsFile::ignoreCollisions);
    }
};

}  // namespace

void readPhysicsSettings(Scene& scene, const nlohmann::json& settings, LoadContext& ctx) {
    if (!settings.contains("physics")) return;
    PhysicsSettingsFile file;
    ctx.field = "settings.physics";
    FieldCodec<PhysicsSettingsFile>::read(settings["physics"], file, ctx);
    auto s = std::make_shared<PhysicsSettings>();
    s->gravity = file.gravity;
    for (size_t i = 0; i < file.ignoreCollisions.size(); ++i) {
        const glm::ivec2 pair = file.ignoreCollisions[i];
        if (pair.x < 0 || pair.x >= kLayerCount || pair.y < 0 || pair.y >= kLayerCount) {
            ctx.field = "settings.physics.ignoreCollisions[" + std::to_string(i) + "]";
            ctx.fail("layers from 0 to 31", nlohmann::json{pair.x, pair.y});
        }
        s->setCollision(pair.x, pair.y, false);
    }
    scene.attach(std::move(s));
}

}  // namespace engine
