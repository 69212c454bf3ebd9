/*
 * Tracks a hostage in the rescue zone through two shared flags and the hostage's ControllerHostage
 * mark. Entering with the right tag enables the mark and raises both flags; leaving disables the
 * mark and lowers only `isPicked`. So `isPicked_hos` remembers a pick-up until the next start.
 */
#include "level/TriggerHostage.h"

#include "level/ControllerHostage.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/reflect/describe.h"

namespace level {

bool TriggerHostage::isPicked = false;
bool TriggerHostage::isPicked_hos = false;

void TriggerHostage::describe(engine::Describe<TriggerHostage>& d) {
    d.shared("isPicked", &TriggerHostage::isPicked)
        .shared("isPicked_hos", &TriggerHostage::isPicked_hos);
}
DEFINE_COMPONENT(TriggerHostage)

void ControllerHostage::describe(engine::Describe<ControllerHostage>&) {}
// Has no fields to describe; its enabled state is all that the trigger below changes.
DEFINE_COMPONENT(ControllerHostage)

void TriggerHostage::started() {
    // Both flags are static and would otherwise carry over from the scene before.
    isPicked = false;
    isPicked_hos = false;
}

void TriggerHostage::triggerEnter(const engine::TriggerEvent& e) {
    engine::Log::info(" aloso Hosatge picked ");
    // The tag is read through the body's capsule collider: a body without one is no hostage.
    auto* capsule =
        e.otherObject ? e.otherObject->getComponent<engine::CapsuleCollider>() : nullptr;
    if (!capsule || capsule->object().tag() != "Hostage") return;
    engine::Log::info("Hosatge picked ");
    // The mark is optional: a tagged hostage without one still raises the flags.
    if (auto* mark = capsule->object().getComponent<ControllerHostage>()) mark->setEnabled(true);
    isPicked = true;
    isPicked_hos = true;
}

void TriggerHostage::triggerExit(const engine::TriggerEvent& e) {
    engine::Log::info("Hosatge not picked ");
    if (e.otherObject)
        if (auto* mark = e.otherObject->getComponent<ControllerHostage>()) mark->setEnabled(false);
    isPicked = false;
}

}  // namespace level
