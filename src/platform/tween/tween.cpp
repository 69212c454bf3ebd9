/*
 * Runs a move in two halves: moveTo() checks the arguments and fills a MoveTween on the object,
 * and that component's update() advances it from the clock each time it runs. The component stays
 * after arrival with running false and is reused by the next move.
 */
#include "platform/tween/tween.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/reflect/describe.h"

namespace engine {

void MoveTween::describe(Describe<MoveTween>&) {}
DEFINE_COMPONENT(MoveTween)

bool Tween::moveTo(SceneObject& object, const MoveToArgs& args) {
    const std::optional<Ease> curve = easeFromName(args.easetype);
    if (!curve) {
        Log::warning("tween on '" + object.path() + "': unknown easetype '" + args.easetype + "'");
        return false;
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (!(args.speed > 0.0f)) {
        Log::warning("tween on '" + object.path() + "': speed must be above 0");
        return false;
    }
    MoveTween* t = object.getComponent<MoveTween>();
    if (!t) t = object.addComponent<MoveTween>();
    t->from = object.transform().position();
    t->args = args;
    t->curve = *curve;
    // A distance of 10 at speed 4 takes 2.5 seconds.
    t->duration = glm::length(args.position - t->from) / args.speed;
    t->elapsed = 0.0f;
    t->running = true;
    return true;
}

void MoveTween::update() {
    if (!running) return;
    const Clock& clock = runtime().clock();
    elapsed += args.ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
    // A move to where the object already stands has duration 0; it finishes at once instead of
    // dividing by zero.
    const float t = duration <= 0.0f ? 1.0f : std::min(1.0f, elapsed / duration);
    transform().setPosition(from + (args.position - from) * ease(curve, t));
    if (t < 1.0f) return;
    // Cleared before the message is sent, so a handler that starts a new move on this object keeps
    // it running.
    running = false;
    transform().setPosition(args.position);
    if (!args.oncomplete.empty())
        if (SceneObject* target = args.oncompletetarget.get()) target->sendMessage(args.oncomplete);
}

}  // namespace engine
