#include "platform/reflect/event.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace engine {

void Event::invoke(const Arg& value) const {
    // Copies: a handler may rewire or destroy the very object that carries this event.
    const std::vector<EventCall> callsNow = calls;
    const auto listenersNow = listeners_;
    for (const EventCall& call : callsNow) {
        SceneObject* target = call.target.get();
        if (!target) continue;
        const TypeInfo* type = TypeRegistry::find(call.component);
        Component* c = type ? target->getComponent(*type) : nullptr;
        if (!c) {
            Log::warning("event: '" + target->path() + "' has no " + call.component + " for " + call.handler);
            continue;
        }
        callHandler(*c, call.handler, call.passValue ? value : call.arg);
    }
    for (const auto& listener : listenersNow) listener(value);
}

}  // namespace engine
