#include "player/EnemyHealth.h"

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace player {

namespace {

// The camera the health bars of a scene turn to. Looking it up is a walk of the whole scene, and a
// wave of soldiers spawning would make one each (N x N for N soldiers): the scene keeps the answer
// while that camera is there, and looks again at most once a frame while there is none.
struct BarCamera {
    engine::ObjectRef camera;
    uint64_t lookedUp = UINT64_MAX;  // the frame of the last walk
};

bool stillTheCamera(const engine::SceneObject* o) {
    return o && o->activeInHierarchy() && o->tag() == "MainCamera" && !o->destroyPending();
}

}  // namespace

void EnemyHealth::describe(engine::Describe<EnemyHealth>& d) {
    d.field("total_health", &EnemyHealth::total_health)
        .field("Healthbar", &EnemyHealth::Healthbar)
        .field("Player", &EnemyHealth::Player)
        .field("health_bar", &EnemyHealth::health_bar);
}
DEFINE_COMPONENT(EnemyHealth)

void EnemyHealth::started() {
    engine::World& world = runtime().world();
    engine::Scene* scene = world.activeScene();
    if (!scene) {
        Player = world.findWithTag("MainCamera");
        return;
    }
    BarCamera* shared = scene->attachment<BarCamera>();
    if (!shared) shared = &scene->attach(std::make_shared<BarCamera>());
    const uint64_t frame = runtime().clock().frameCount();
    if (!stillTheCamera(shared->camera.get()) && shared->lookedUp != frame) {
        shared->lookedUp = frame;
        shared->camera = world.findWithTag("MainCamera");
    }
    Player = stillTheCamera(shared->camera.get()) ? shared->camera : engine::ObjectRef();
}

void EnemyHealth::update() {
    engine::SceneObject* camera = Player.get();
    engine::SceneObject* bar = Healthbar.get();
    if (!camera || !bar) return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 at = transform().position();
    if (glm::distance(eye, at) <= kShowWithin) {
        engine::Transform& barPlace = bar->transform();
        const Turned now{bar,
                         eye,
                         at,
                         transform().rotation(),
                         barPlace.localPosition(),
                         barPlace.localRotation()};
        if (bar->parent() != &object() || !(now == turned_)) {
            barPlace.lookAt(eye);
            turned_ = now;
            turned_.barRotation = barPlace.localRotation();
        }
        bar->setActive(true);
    } else {
        bar->setActive(false);
    }
}

}  // namespace player
