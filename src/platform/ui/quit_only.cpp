/*
 * Deactivates its own object once, on creation, if the application cannot quit; nothing here
 * activates it again.
 */
#include "platform/ui/quit_only.h"

#include "platform/app/application.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

void QuitOnly::describe(Describe<QuitOnly>&) {}
DEFINE_COMPONENT(QuitOnly)

void QuitOnly::created() {
    if (!subsystem<Application>().canQuit()) object().setActive(false);
}

}  // namespace engine
