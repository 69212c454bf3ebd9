#pragma once
// Aiming through sights: while the right mouse button or the "Aim" button is held and the weapon in
// hand can zoom, the camera's field of view (its Lens: `camera` names the object that has it, by
// default this one) narrows to the weapon's, the view model is hidden
// behind the scope overlay and the look turns slower by the weapon's factor. It has the look read
// the look settings' `sensitivity` afresh each time aiming begins or ends.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class Lens;
class MouseLook;
class PlayerWeapons;
class WeaponBehavior;

class AimZoom : public Component {
    COMPONENT(AimZoom)
public:
    Ref<PlayerWeapons> weapons;
    Ref<MouseLook> look;
    ObjectRef camera;
    ObjectRef scopeOverlay;
    float zoomSpeed = 12.0f;  // how fast the field of view follows, per second

    bool aiming() const { return aiming_; }

protected:
    void started() override;
    void update() override;

private:
    Lens* lens() const { return lensOwner_ ? lens_ : nullptr; }

    bool aiming_ = false;
    Ref<WeaponBehavior> aimed_;
    // The camera's lens, and the component that is it: the lens is used only while that lives.
    Ref<Component> lensOwner_;
    Lens* lens_ = nullptr;
    float baseFov_ = 60.0f;
};

}  // namespace engine
