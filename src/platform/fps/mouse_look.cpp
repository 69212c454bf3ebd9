#include "platform/fps/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/aim_assist.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/touch_look.h"
#include "platform/reflect/describe.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui_navigator.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

void MouseLook::describe(Describe<MouseLook>& d) {
    d.field("body", &MouseLook::body)
        .field("touchPad", &MouseLook::touchPad)
        .field("lookButtons", &MouseLook::lookButtons)
        .field("aimAssist", &MouseLook::aimAssist)
        .field("minPitch", &MouseLook::minPitch)
        .field("maxPitch", &MouseLook::maxPitch)
        .field("lockCursor", &MouseLook::lockCursor)
        .field("recoilRecovery", &MouseLook::recoilRecovery)
        .shared("sensitivity", &LookSettings::sensitivity)
        .shared("smoothSpeed", &LookSettings::smoothSpeed)
        .shared("aimAssist", &LookSettings::aimAssist);
}
DEFINE_COMPONENT(MouseLook)

namespace {
// Pitch as a signed angle: our euler angles come back in [0, 360).
float signedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
}  // namespace

void MouseLook::started() {
    sensitivityAmt_ = LookSettings::sensitivity;
    SceneObject* b = body.get();
    yaw_ = targetYaw_ = b ? b->transform().localEulerAngles().y : 0.0f;
    pitch_ = targetPitch_ = signedAngle(transform().localEulerAngles().x);
}

void MouseLook::SetAiming(bool aiming, float factor) {
    sensitivityAmt_ = aiming ? LookSettings::sensitivity * factor : LookSettings::sensitivity;
}

void MouseLook::Kick(float pitch, float yaw) {
    kickPitch_ -= pitch;
    kickYaw_ += yaw;
}

void MouseLook::onDisabled() {
    if (lockCursor) runtime().input().setCursorLocked(false);
}

void MouseLook::update() {
    Runtime& rt = runtime();
    Input& input = rt.input();
    // A full-screen ad holds the clock without touching its scale; it needs the pointer to be
    // closed.
    const bool running = rt.clock().timeScale() > 0.0f && !rt.clock().held();

    if (lockCursor) {
        // Escape that went back (to the pause panel, which frees the pointer by stopping the
        // clock) leaves the pointer to the clock: resuming by Escape takes it again at once.
        if (input.getKeyDown(Key::Escape) && !subsystem<UiNavigator>().backTaken()) freed_ = true;
        if (freed_ && input.getMouseButtonDown(0) && input.touches().empty() &&
            !subsystem<UiPointer>().targetAt(rt.world(), input.mousePosition()))
            freed_ = false;
        input.setCursorLocked(running && !freed_);
    }

    // A pointer let go with Escape is on its way to a button: moving it does not turn the view.
    glm::vec2 turn(0.0f);
    if (!(lockCursor && freed_)) turn = {input.getAxisRaw("Mouse X"), input.getAxisRaw("Mouse Y")};
    glm::vec2 thumbs(0.0f);  // what aim assist may slow
    if (TouchLookPad* pad = touchPad.get()) thumbs += pad->takeDelta();
    for (const Ref<TouchButton>& b : lookButtons)
        if (TouchButton* button = b.get()) thumbs += button->takeLook();
    if (thumbs != glm::vec2(0.0f) && running)
        if (const AimAssist* assist = aimAssist.get()) thumbs *= assist->friction();
    turn += thumbs;
    if (running) {
        targetYaw_ += turn.x * sensitivityAmt_;
        targetPitch_ = std::clamp(targetPitch_ - turn.y * sensitivityAmt_, minPitch, maxPitch);
    }
    // The share of the way closed per frame at 60 frames a second, for any frame time; nothing
    // moves while the clock is frozen.
    const float share = std::clamp(LookSettings::smoothSpeed, 0.01f, 1.0f);
    const float k = 1.0f - std::pow(1.0f - share, rt.clock().deltaTime() * 60.0f);
    yaw_ += (targetYaw_ - yaw_) * k;
    pitch_ += (targetPitch_ - pitch_) * k;
    const float settle = std::exp(-recoilRecovery * rt.clock().deltaTime());
    kickYaw_ *= settle;
    kickPitch_ *= settle;
    apply();
}

void MouseLook::apply() {
    if (SceneObject* b = body.get())
        b->transform().setLocalEulerAngles({0.0f, yaw_ + kickYaw_, 0.0f});
    const float p = std::clamp(pitch_ + kickPitch_, minPitch, maxPitch);
    transform().setLocalEulerAngles({p, 0.0f, 0.0f});
}

}  // namespace engine
