/*
 * Forwards a component's requests to its object, to that object's world, or to the scheduler of
 * the world's runtime, which is given the component's id.
 */
#include "platform/core/component.h"

#include <stdexcept>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}

Runtime& Component::runtime() const {
    if (Runtime* r = object_->world().runtime()) return *r;
    throw std::logic_error("a component of '" + object_->name() +
                           "' reached for its runtime in a world that belongs to none");
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so enabled() already gives the new state during that call.
    enabled_ = enabled;
    object_->world().componentEnabledChanged(*this);
}

void Component::startSequence(Task task) {
    runtime().scheduler().start(id_, std::move(task));
}

void Component::stopAllSequences() {
    runtime().scheduler().stopAll(id_);
}

void Component::invoke(std::string_view handler, double delay) {
    // The view is copied into a string because the handler runs later, when the caller's text may
    // be gone.
    runtime().scheduler().invoke(id_, std::string(handler), delay);
}

}  // namespace engine
