/*
 * Turns a held aim input into a zoomed view. started() finds the lens and remembers its resting
 * angle, which update() later returns to. Each update() decides whether aiming holds; the look,
 * the overlay and the weapon are told only when that changes, while the lens angle moves a little
 * towards its target every frame.
 */
#include "platform/fps/aim_zoom.h"

#include <cmath>

#include "platform/core/lens.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/reflect/describe.h"

namespace engine {

void AimZoom::describe(Describe<AimZoom>& d) {
    d.field("weapons", &AimZoom::weapons)
        .field("look", &AimZoom::look)
        .field("camera", &AimZoom::camera)
        .field("scopeOverlay", &AimZoom::scopeOverlay)
        .field("zoomSpeed", &AimZoom::zoomSpeed);
}
DEFINE_COMPONENT(AimZoom)

void AimZoom::started() {
    SceneObject& viewer = camera ? *camera.get() : object();
    if (Lens* l = viewer.getComponent<Lens>()) {
        lens_ = l;
        // lens() hands out the raw pointer only while this reference resolves, so a Lens that is
        // not also a Component counts as no lens.
        lensOwner_ = dynamic_cast<Component*>(l);
    }
    if (Lens* l = lens())
        baseFov_ = l->viewAngle();
    else if (camera)
        Log::error("AimZoom on '" + object().path() + "': '" + viewer.path() +
                   "' has no camera to zoom");
    if (SceneObject* s = scopeOverlay.get()) s->setActive(false);
}

void AimZoom::update() {
    Runtime& rt = runtime();
    const Input& input = rt.input();
    PlayerWeapons* pw = weapons.get();
    WeaponBehavior* w = pw ? pw->current() : nullptr;
    const bool wants =
        rt.clock().timeScale() > 0.0f && (input.getMouseButton(1) || input.getButton("Aim"));
    // A reload, a weapon that cannot zoom or a stopped clock ends aiming even with the button
    // held; aiming resumes by itself once the condition passes.
    const bool now = wants && w && w->canZoom && !w->reloading();
    if (now != aiming_) {
        aiming_ = now;
        // The look's sensitivity is read afresh at each change, times the sight's factor.
        if (MouseLook* l = look.get()) l->SetAiming(aiming_, w ? w->zoomSensitivity : 1.0f);
        if (SceneObject* s = scopeOverlay.get()) s->setActive(aiming_);
        // The weapon that was aimed gets its view model back, even when it was just put away.
        WeaponBehavior* sighted = aiming_ ? w : aimed_.get();
        if (sighted) {
            sighted->setAimed(aiming_);
            if (SceneObject* m = sighted->model.get()) m->setActive(!aiming_);
        }
        aimed_ = aiming_ ? w : nullptr;
    }
    if (Lens* l = lens()) {
        const float target = aiming_ && w ? w->zoomFov : baseFov_;
        // Exponential approach, so the pace does not depend on the frame rate: at speed 12 and
        // 1/60 s, k is about 0.18, and a move from 60 to 30 starts with a step to about 54.6.
        // Unscaled time lets the view widen again while the game is paused.
        const float k = 1.0f - std::exp(-zoomSpeed * rt.clock().unscaledDeltaTime());
        float fov = l->viewAngle();
        fov += (target - fov) * k;
        // The approach alone would only get ever closer, so the last 0.05 is closed in one step.
        if (std::abs(target - fov) < 0.05f) fov = target;
        l->setViewAngle(fov);
    }
}

}  // namespace engine
