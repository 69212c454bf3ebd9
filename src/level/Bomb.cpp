/*
 * Runs one bomb as a one-way state machine: it starts out ticking, and the first call of Defuse or
 * Explode settles it for good, since both return at once when it no longer ticks. The light and
 * beacon are repainted to match while it blinks and when it is defused. The blast itself is handed
 * to the explosive on the charge object.
 */
#include "level/Bomb.h"

#include <cmath>

#include "game/common/ui.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/receivers.h"
#include "platform/reflect/describe.h"

namespace level {

void Bomb::describe(engine::Describe<Bomb>& d) {
    d.field("light", &Bomb::light)
        .field("beacon", &Bomb::beacon)
        .field("charge", &Bomb::charge)
        .field("model", &Bomb::model)
        .field("blinkSeconds", &Bomb::blinkSeconds)
        .handler("Defuse", &Bomb::Defuse)
        .handler("Explode", &Bomb::Explode);
}
DEFINE_COMPONENT(Bomb)

namespace {
constexpr engine::Color kArmed{1.0f, 0.12f, 0.08f, 1.0f};
constexpr engine::Color kDark{0.25f, 0.05f, 0.04f, 1.0f};
constexpr engine::Color kSafe{0.2f, 1.0f, 0.35f, 1.0f};
constexpr engine::Color kArmedBeam{1.0f, 0.15f, 0.1f, 0.45f};
constexpr engine::Color kSafeBeam{0.2f, 1.0f, 0.35f, 0.3f};
}  // namespace

void Bomb::paint(const engine::Color& l, const engine::Color& beam) {
    if (engine::MeshRenderer* r = light.get()) r->setColor(l);
    if (engine::MeshRenderer* r = beacon.get()) r->setColor(beam);
}

void Bomb::started() {
    paint(kArmed, kArmedBeam);
}

void Bomb::update() {
    if (!ticking()) return;
    // The blink runs on game time, so a paused level shows a bomb as frozen as its clock.
    blink_ += runtime().clock().deltaTime();
    // One cycle is two blinkSeconds long: at 0.5, a blink_ of 1.2 leaves 0.2 and shows the armed
    // colour, while 1.7 leaves 0.7 and shows the dark one.
    if (engine::MeshRenderer* l = light.get())
        l->setColor(std::fmod(blink_, 2.0f * blinkSeconds) < blinkSeconds ? kArmed : kDark);
}

void Bomb::Defuse() {
    if (!ticking()) return;
    state_ = State::Defused;
    paint(kSafe, kSafeBeam);
    engine::Log::info("bomb defused: " + object().name());
}

void Bomb::Explode() {
    if (!ticking()) return;
    // Set before any damage is dealt, so a call that comes back here during the blast does
    // nothing.
    state_ = State::Exploded;
    engine::Log::info("bomb exploded: " + object().name());
    common::setShown(model, false);
    engine::SceneObject* c = charge.get();
    auto* explosive = c ? c->getComponent<engine::ExplosiveObject>() : nullptr;
    if (!explosive) {
        engine::Log::warning("bomb '" + object().path() + "' has no explosive charge to set off");
        return;
    }
    // One point more than the charge has left, so a single hit uses it up: with 30 remaining it
    // deals 31.
    explosive->ApplyDamage(explosive->remainingHitPoints() + 1.0f);
}

}  // namespace level
