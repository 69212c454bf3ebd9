/*
 * Shows one of two fire-control layouts according to the stored mode. The handlers write and save
 * the new mode, then applyStoredLayout reads it back and sets all three objects, so storing must
 * come first.
 */
#include "arsenal/AutoShoot.h"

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

namespace {
void show(const engine::ObjectRef& o, bool shown) {
    if (engine::SceneObject* obj = o.get()) obj->setActive(shown);
}
}  // namespace

void AutoShoot::applyStoredLayout() {
    const std::string mode = keys::Mode.get();
    // An unknown mode leaves the objects as they are.
    if (mode != "Auto" && mode != "Manual") return;
    const bool automatic = mode == "Auto";
    show(Shoot_btn, !automatic);
    show(manuaals, !automatic);
    show(AutoShot, automatic);
}

void AutoShoot::started() {
    const std::string mode = keys::Mode.get();
    // Any other stored text, not just a missing one, is replaced with "Manual".
    if (mode != "Auto" && mode != "Manual") {
        keys::Mode.set("Manual");
        keys::save();
    }
    applyStoredLayout();
}

void AutoShoot::Manual() {
    show(manuaals, true);
    show(AutoShot, false);
    keys::Mode.set("Auto");
    keys::save();
    // Settles the final layout: with "Auto" stored, Shoot_btn and manuaals are hidden and AutoShot
    // is shown, whatever the calls above set.
    applyStoredLayout();
}

void AutoShoot::AutoMaticShot() {
    show(manuaals, false);
    show(AutoShot, true);
    keys::Mode.set("Manual");
    keys::save();
    applyStoredLayout();
}

}  // namespace arsenal
