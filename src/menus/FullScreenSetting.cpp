/*
 * Keeps a toggle, its On and Off pictures and the FullScreen key in agreement.
 */
#include "menus/FullScreenSetting.h"

#include "game/common/ui.h"
#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"
#include "state/keys.h"

namespace menus {

using common::setShown;

void FullScreenSetting::describe(engine::Describe<FullScreenSetting>& d) {
    d.field("Switch", &FullScreenSetting::Switch)
        .field("On", &FullScreenSetting::On)
        .field("Off", &FullScreenSetting::Off)
        .handler("FullScreen_toggle", &FullScreenSetting::FullScreen_toggle);
}
DEFINE_COMPONENT(FullScreenSetting)

void FullScreenSetting::showState(bool on) {
    setShown(On, on);
    setShown(Off, !on);
}

void FullScreenSetting::started() {
    // Tested before anything else, so where the row is hidden the stored choice is neither shown
    // nor rewritten.
    if (!subsystem<engine::Application>().asksFullscreen()) {
        object().setActive(false);
        return;
    }
    // Only 1 means on; any other stored value shows as off.
    const bool on = keys::FullScreen.get() == 1;
    // Needed even with the call below, since a switch that already matches runs no handler and the
    // pictures would not be set.
    showState(on);
    // Setting the switch runs FullScreen_toggle, which writes back what was just read.
    if (engine::Toggle* t = Switch.get()) t->setIsOn(on);
}

void FullScreenSetting::FullScreen_toggle() {
    engine::Toggle* toggle = Switch.get();
    if (!toggle) return;
    keys::FullScreen.set(toggle->isOn() ? 1 : 0);
    keys::save();
    showState(toggle->isOn());
}

}  // namespace menus
