#pragma once
// Looking round: the mouse ("Mouse X", "Mouse Y"), a drag on the touch look pad or one that started
// on a look button (FIRE) turns the player's body left and right and this object (the camera) up
// and down, smoothed.
//
// The game's settings reach it through the two look settings (look_settings.h): `sensitivity` is
// copied into the working sensitivity when the look starts and whenever aiming through sights
// begins or ends (times the sight's factor while aiming), so a change shows in the next scene;
// `smoothSpeed` is read every frame, so a change shows at once. Smoothing: each frame the view
// closes this share of the way to where the input points (at 60 frames a second; 1 is no
// smoothing).
//
// While the game clock runs it asks for the mouse pointer to be captured; a stopped clock (the
// pause panel) frees it. Escape frees it too where back had nothing to press (a scene without a
// pause button), and a click on the view (not on a widget) captures it again.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class TouchLookPad;
class TouchButton;
class AimAssist;

class MouseLook : public Component {
    COMPONENT(MouseLook)
public:
    ObjectRef body;  // turned left and right; this object tilts up and down
    Ref<TouchLookPad> touchPad;
    std::vector<Ref<TouchButton>> lookButtons;  // buttons a finger turns the view with as it holds
    Ref<AimAssist> aimAssist;  // slows the touch looks over an enemy; the mouse is never slowed
    float minPitch = -80.0f;   // degrees; negative looks up
    float maxPitch = 80.0f;
    bool lockCursor = true;
    float recoilRecovery = 8.0f;

    float workingSensitivity() const { return sensitivityAmt_; }
    // Aiming through sights began or ended: the working sensitivity is taken from the look
    // settings' `sensitivity` again, times `factor` while aiming.
    void SetAiming(bool aiming, float factor);
    // Recoil: the aim jumps up by `pitch` degrees and sideways by `yaw`, then settles back
    // (`recoilRecovery`: the share of the kick left after a second is e to the minus that).
    void Kick(float pitch, float yaw);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

protected:
    void started() override;
    void update() override;
    void onDisabled() override;

private:
    void apply();
    float sensitivityAmt_ = 4.0f;
    float yaw_ = 0.0f, pitch_ = 0.0f;              // shown
    float targetYaw_ = 0.0f, targetPitch_ = 0.0f;  // asked for
    float kickYaw_ = 0.0f, kickPitch_ = 0.0f;      // recoil on top, settling
    bool freed_ = false;
};

}  // namespace engine
