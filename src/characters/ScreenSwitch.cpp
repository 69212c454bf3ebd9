/*
 * Keeps one group of scene objects active by switching every group off and then the chosen one on.
 * Next only works out an index and goes through Show, so both share its range check and its update
 * of current.
 */
#include "characters/ScreenSwitch.h"

#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace characters {

void ScreenGroup::describe(engine::Describe<ScreenGroup>& d) {
    d.field("objects", &ScreenGroup::objects);
}

void ScreenSwitch::describe(engine::Describe<ScreenSwitch>& d) {
    d.field("screens", &ScreenSwitch::screens)
        .field("current", &ScreenSwitch::current)
        .handler("Show", &ScreenSwitch::Show)
        .handler("Next", &ScreenSwitch::Next);
}
DEFINE_COMPONENT(ScreenSwitch)

void ScreenSwitch::Show(int index) {
    // A bad index is logged and leaves current and the objects as they were.
    if (index < 0 || index >= static_cast<int>(screens.size())) {
        engine::Log::warning("screen switch on '" + object().path() + "' has no screen " +
                             std::to_string(index));
        return;
    }
    current = index;
    // Everything off first, then the one group on: an object in two groups ends up shown.
    for (const ScreenGroup& g : screens) common::setShown(g.objects, false);
    common::setShown(screens[static_cast<size_t>(index)].objects, true);
}

void ScreenSwitch::Next() {
    // From the last of three groups, (2 + 1) % 3 goes back to 0; the empty check keeps the modulo
    // from dividing by zero.
    if (!screens.empty()) Show((current + 1) % static_cast<int>(screens.size()));
}

}  // namespace characters
