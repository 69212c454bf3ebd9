/*
 * Keeps the fire controls in step with one stored string: started() makes sure it holds a known
 * value, each handler stores the other mode and saves, and applyStoredLayout() turns the string
 * into shown and hidden objects.
 */
#include "arsenal/AutoShoot.h"

#include "game/common/ui.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace arsenal {

void AutoShoot::describe(engine::Describe<AutoShoot>& d) {
    d.field("Shoot_btn", &AutoShoot::Shoot_btn)
        .field("manuaals", &AutoShoot::manuaals)
        .field("AutoShot", &AutoShoot::AutoShot)
        .handler("Manual", &AutoShoot::Manual)
        .handler("AutoMaticShot", &AutoShoot::AutoMaticShot);
}
DEFINE_COMPONENT(AutoShoot)

void AutoShoot::applyStoredLayout() {
    const std::string mode = keys::Mode.get();
    // An unknown string changes nothing, so the objects stay as they were.
    if (mode != "Auto" && mode != "Manual") return;
    const bool automatic = mode == "Auto";
    common::setShown(Shoot_btn, !automatic);
    common::setShown(manuaals, !automatic);
    common::setShown(AutoShot, automatic);
}

void AutoShoot::started() {
    const std::string mode = keys::Mode.get();
    if (mode != "Auto" && mode != "Manual") {
        keys::Mode.set("Manual");
        keys::save();
    }
    applyStoredLayout();
}

void AutoShoot::Manual() {
    // These two calls hold only until applyStoredLayout() below, which reads the newly stored
    // "Auto" and shows the opposite: manuaals out, AutoShot in.
    common::setShown(manuaals, true);
    common::setShown(AutoShot, false);
    keys::Mode.set("Auto");
    keys::save();
    applyStoredLayout();
}

void AutoShoot::AutoMaticShot() {
    common::setShown(manuaals, false);
    common::setShown(AutoShot, true);
    keys::Mode.set("Manual");
    keys::save();
    applyStoredLayout();
}

}  // namespace arsenal
