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
    if (glm::distance(eye, at) > kShowWithin) {
        bar->setActive(false);
        return;
    }
    engine::Transform& barPlace = bar->transform();
    if (bar->parent() != &object() || object().parent()) {
        barPlace.lookAt(eye);
    } else {
        // The usual bar, a child of a soldier at the root of the scene: its place and the turn
        // are worked out from the soldier's own placement, without the matrices of a general
        // look-at, and skipped while nothing has moved.
        const engine::Transform& self = transform();
        const Turned now{
            bar, eye, at, self.localRotation(), barPlace.localPosition(), barPlace.localRotation()};
        if (!(now == turned_)) {
            const glm::vec3 barAt = at + now.rotation * (self.localScale() * now.barPosition);
            const glm::vec3 toEye = eye - barAt;
            if (glm::dot(toEye, toEye) >= 1e-18f)
                barPlace.setLocalRotation(glm::conjugate(now.rotation) *
                                          engine::lookRotation(toEye));
            turned_ = now;
            turned_.barRotation = barPlace.localRotation();
        }
    }
    bar->setActive(true);
}

}  // namespace player
