#pragma once
// The fire controls of a play scene: a fire button with a control to switch to automatic fire
// (manual layout), or the automatic-fire control that switches back (automatic layout). The
// choice is kept under "Mode" ("Auto" or "Manual"); a first run stores "Manual". The handlers are
// named after the control that calls them: `Manual` selects "Auto", `AutoMaticShot` "Manual".
// What fires by itself in automatic mode is part of the `AutoShot` object as the scene sets it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace arsenal {

class AutoShoot : public engine::Component {
    COMPONENT(AutoShoot)
public:
    engine::ObjectRef Shoot_btn;
    engine::ObjectRef manuaals;
    engine::ObjectRef AutoShot;

    void Manual();
    void AutoMaticShot();

protected:
    void started() override;

private:
    void applyStoredLayout();
};

}  // namespace arsenal
