#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    object_->world().componentEnabledChanged(*this);
}

void Component::startSequence(Task task) { Engine::current().scheduler().start(id_, std::move(task)); }

void Component::stopAllSequences() { Engine::current().scheduler().stopAll(id_); }

void Component::invoke(std::string_view handler, double delay) {
    Engine::current().scheduler().invoke(id_, std::string(handler), delay);
}

}  // namespace engine
