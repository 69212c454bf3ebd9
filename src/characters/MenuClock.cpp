/*
 * Writes the scene's timeScale field to the runtime's clock at start, replacing whatever scale the
 * clock had before.
 */
#include "characters/MenuClock.h"

#include "platform/core/runtime.h"
#include "platform/reflect/describe.h"

namespace characters {

void MenuClock::describe(engine::Describe<MenuClock>& d) {
    d.field("timeScale", &MenuClock::timeScale);
}
DEFINE_COMPONENT(MenuClock)

void MenuClock::started() {
    runtime().clock().setTimeScale(timeScale);
}

}  // namespace characters
