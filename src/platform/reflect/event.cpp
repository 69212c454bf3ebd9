#include "platform/reflect/event.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace engine {

namespace {

// The events being invoked on this thread, outermost first. A handler that raises the event that
// called it (a toggle whose value change sets its own value) would recurse until the stack runs
// out; UI toolkits cut such a cycle and say so, and so do we. Kept here rather than in the event:
// a handler may destroy the object that carries it.
struct Invocations {
    std::vector<const Event*> stack;
    size_t cutAt = SIZE_MAX;  // a cycle was cut: unwind to this depth, calling nothing more
};
thread_local Invocations tInvocations;

struct InvocationScope {
    explicit InvocationScope(const Event* e) { tInvocations.stack.push_back(e); }
    ~InvocationScope() {
        tInvocations.stack.pop_back();
        if (tInvocations.stack.size() <= tInvocations.cutAt) tInvocations.cutAt = SIZE_MAX;
    }
    InvocationScope(const InvocationScope&) = delete;
    InvocationScope& operator=(const InvocationScope&) = delete;
};

std::string describeCalls(const std::vector<EventCall>& calls) {
    std::string out;
    for (const EventCall& call : calls) {
        if (out.size() > 200) return out + ", ...";
        SceneObject* target = call.target.get();
        out += (out.empty() ? "" : ", ") + call.component + "." + call.handler + " on '" +
               (target ? target->path() : std::string("(gone)")) + "'";
    }
    return out.empty() ? "listeners in code" : out;
}

}  // namespace

void Event::invoke(const Arg& value) const {
    Invocations& now = tInvocations;
    if (now.cutAt != SIZE_MAX) return;
    const size_t first = static_cast<size_t>(std::find(now.stack.begin(), now.stack.end(), this) -
                                             now.stack.begin());
    const auto inside = static_cast<size_t>(std::count(now.stack.begin(), now.stack.end(), this));
    if (inside >= kMaxReentry || now.stack.size() >= kMaxNesting) {
        Log::error(
            inside >= kMaxReentry
                ? "event re-entered itself " + std::to_string(inside) +
                      " times (its handlers raise it again): cut there; it calls " +
                      describeCalls(calls)
                : "events nested " + std::to_string(now.stack.size()) +
                      " deep (handlers raising events raising events): cut there; the last calls " +
                      describeCalls(calls));
        // Cut the whole cascade back to the outermost call of the cycle, not just this branch: a
        // cycle through several calls would otherwise branch out at every level.
        now.cutAt = inside >= kMaxReentry ? first : 0;
        return;
    }
    InvocationScope scope(this);
    // The object carrying this event lives until the end of the frame even if a handler destroys
    // it, but a handler may rewire the calls: they are walked by index, each read before its
    // handler runs and not touched after. Code listeners are copied (no cost without any).
    const auto listenersNow = listeners_;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (now.cutAt != SIZE_MAX) return;
        const EventCall& call = calls[i];
        SceneObject* target = call.target.get();
        if (!target) continue;
        const TypeInfo* type = TypeRegistry::find(call.component);
        Component* c = type ? target->getComponent(*type) : nullptr;
        if (!c) {
            Log::warning("event: '" + target->path() + "' has no " + call.component + " for " +
                         call.handler);
            continue;
        }
        callHandler(*c, call.handler, call.passValue ? value : call.arg);
    }
    for (const auto& listener : listenersNow) {
        if (now.cutAt != SIZE_MAX) return;
        listener(value);
    }
}

}  // namespace engine
