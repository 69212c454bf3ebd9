/*
 * Starts the short-lived visuals of a fight and ends them again. The event methods show or spawn
 * something and note the time; update() then hides what was shown, swells explosion flashes, and
 * fades the screen edges and the message. Pooled objects go back through RecycleAfter, requested
 * by the method that spawned them. Shows and explosions are timed by the clock's time(), edges and
 * message by unscaled time, so their timestamps must not be mixed.
 */
#include "platform/fps/weapon_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/core/tags.h"
#include "platform/fps/decal.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/object_pool.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/describe.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

void WeaponEffects::describe(Describe<WeaponEffects>& d) {
    d.field("pool", &WeaponEffects::pool)
        .field("tracerSlot", &WeaponEffects::tracerSlot)
        .field("impactSlot", &WeaponEffects::impactSlot)
        .field("explosionSlot", &WeaponEffects::explosionSlot)
        .field("muzzleFlashTime", &WeaponEffects::muzzleFlashTime)
        .field("tracerTime", &WeaponEffects::tracerTime)
        .field("tracerWidth", &WeaponEffects::tracerWidth)
        .field("impactTime", &WeaponEffects::impactTime)
        .field("explosionTime", &WeaponEffects::explosionTime)
        .field("hitMarker", &WeaponEffects::hitMarker)
        .field("hitMarkerTime", &WeaponEffects::hitMarkerTime)
        .field("damageEdges", &WeaponEffects::damageEdges)
        .field("damageFlashTime", &WeaponEffects::damageFlashTime)
        .field("message", &WeaponEffects::message)
        .field("messageTime", &WeaponEffects::messageTime)
        .field("audio", &WeaponEffects::audio)
        .field("hitSound", &WeaponEffects::hitSound)
        .handler("FloatingMessage", &WeaponEffects::FloatingMessage);
}
DEFINE_COMPONENT(WeaponEffects)

namespace {
double effectsClock() {
    return runtime().clock().time();
}
}  // namespace

// Searches the world on each call. Null when there is no tagged player, no FPSPlayer on it, or no
// effects set there, so callers must check.
WeaponEffects* WeaponEffects::ofPlayer() {
    SceneObject* player = engine::runtime().world().findWithTag(tag::kPlayer);
    FPSPlayer* p = player ? player->getComponent<FPSPlayer>() : nullptr;
    return p ? p->weaponEffects.get() : nullptr;
}

void WeaponEffects::showFor(SceneObject& o, float seconds) {
    o.setActive(true);
    Shown* slot = nullptr;
    // An entry already holding this object wins over a free one: with entry 0 free and the object
    // in entry 3, entry 3 is taken. A second entry would leave the older deadline in force and
    // hide the object too early.
    for (Shown& s : shown_)
        if (s.object.get() == &o || (!slot && !s.object)) slot = &s;
    if (!slot)
        slot = &*std::min_element(shown_.begin(), shown_.end(),
                                  [](const Shown& a, const Shown& b) { return a.until < b.until; });
    // An evicted object is hidden at once, as no entry is left to hide it later.
    if (SceneObject* old = slot->object.get(); old && old != &o) old->setActive(false);
    slot->object = &o;
    slot->until = effectsClock() + seconds;
}

void WeaponEffects::MuzzleFlash(SceneObject& flash) {
    showFor(flash, muzzleFlashTime);
}

void WeaponEffects::HitMarker() {
    if (SceneObject* m = hitMarker.get()) showFor(*m, hitMarkerTime);
    if (AudioSource* a = audio.get()) a->PlayOneShot(hitSound);
}

bool WeaponEffects::hitMarkerShown() const {
    const SceneObject* m = hitMarker.get();
    return m && m->activeSelf();
}

// Spawns at the midpoint and stretches along local z, so the pooled object has to be one unit long
// and centred: from (0,0,0) to (0,0,10) it sits at (0,0,5) with z scale 10. A span under a
// millimetre gives no usable direction and is skipped.
void WeaponEffects::Tracer(const glm::vec3& from, const glm::vec3& to) {
    ObjectPool* p = pool.get();
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    if (!p || length < 1e-3f) return;
    SceneObject* t = p->Spawn(tracerSlot, from + span * 0.5f, lookRotation(span));
    if (!t) return;
    t->transform().setLocalScale({tracerWidth, tracerWidth, length});
    p->RecycleAfter(tracerSlot, *t, tracerTime);
}

void WeaponEffects::ImpactMark(const glm::vec3& point, const glm::vec3& normal, SceneObject* onto) {
    ObjectPool* p = pool.get();
    if (!p) return;
    // On floors and ceilings the normal is nearly parallel to the y axis, which then cannot serve
    // as the up direction, so x takes its place.
    const glm::vec3 up = std::abs(normal.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    SceneObject* mark = p->Spawn(impactSlot, point + normal * 0.005f, lookRotation(normal, up));
    if (!mark) return;
    // A mark taken off a charge that blew up came back with its mark itself hidden.
    if (Decal* d = mark->getComponentInChildren<Decal>(true)) d->object().setActive(true);
    // On a body that moves, the mark goes along with it (and comes off when that is destroyed or
    // blows up); it keeps its size whatever the body's scale.
    if (onto && onto->getComponent<RigidBody>()) {
        mark->setParent(onto, true);
        // The inverse of the body's scale cancels it: on a body scaled by 2 the mark gets 0.5. The
        // lower bound keeps a flattened axis from dividing by zero.
        const glm::vec3 s = onto->transform().lossyScale();
        mark->transform().setLocalScale(1.0f / glm::max(glm::abs(s), glm::vec3(1e-3f)));
    }
    p->RecycleAfter(impactSlot, *mark, impactTime);
}

void WeaponEffects::ExplosionEffect(const glm::vec3& position) {
    ObjectPool* p = pool.get();
    if (!p) return;
    SceneObject* e = p->Spawn(explosionSlot, position, glm::quat(1, 0, 0, 0));
    if (!e) return;
    p->RecycleAfter(explosionSlot, *e, explosionTime);
    // Takes the last entry that is free or already holds this object. If all hold other flashes,
    // the first is overwritten: that flash stops swelling but is still recycled on time.
    Growing* slot = &explosions_[0];
    for (Growing& g : explosions_)
        if (!g.object || g.object.get() == e) slot = &g;
    slot->object = e;
    slot->from = effectsClock();
}

void WeaponEffects::DamageDirection(std::optional<glm::vec3> from) {
    if (!from) {
        edgeAlpha_.fill(1.0f);
        return;
    }
    SceneObject* player = runtime().world().findWithTag(tag::kPlayer);
    const Transform& t = player ? player->transform() : transform();
    glm::vec3 local = t.inverseTransformDirection(*from - t.position());
    // Only the bearing counts. A source straight above or below has none, so all edges light up.
    local.y = 0.0f;
    if (glm::dot(local, local) < 1e-6f) {
        edgeAlpha_.fill(1.0f);
        return;
    }
    // Ahead, right, behind, left: the side the hit came from lights up.
    const size_t side =
        std::abs(local.z) >= std::abs(local.x) ? (local.z > 0 ? 0 : 2) : (local.x > 0 ? 1 : 3);
    // For local (3, 0, -1) x outweighs z and is positive, which gives side 1, the right edge. The
    // other edges keep their fade, so hits from two sides show together.
    edgeAlpha_[side] = 1.0f;
}

void WeaponEffects::FloatingMessage(const std::string& text) {
    Text* t = message.get();
    if (!t) return;
    // Home is read only while no message is running. Read in mid-rise, it would be the raised
    // position, and each interrupting message would start higher than the last.
    if (messageFrom_ < 0.0)
        if (auto* r = t->getComponent<RectTransform>()) messageHome_ = r->anchoredPosition;
    t->text = text;
    t->object().setActive(true);
    messageFrom_ = runtime().clock().unscaledTime();
}

void WeaponEffects::update() {
    const double t = effectsClock();
    for (Shown& s : shown_) {
        if (!s.object || s.until > t) continue;
        if (SceneObject* o = s.object.get()) o->setActive(false);
        s.object = ObjectRef();
    }
    for (Growing& g : explosions_) {
        SceneObject* o = g.object.get();
        if (!o) continue;
        // Once the flash is inactive its entry is dropped, so a later use of the object is not
        // scaled from here.
        if (!o->activeSelf()) {
            g.object = ObjectRef();
            continue;
        }
        // A flash that swells fast, then fades as it grows.
        const float k = std::clamp(
            static_cast<float>((t - g.from) / std::max(explosionTime, 1e-3f)), 0.0f, 1.0f);
        // Grows from 1 to 6 times, quickest at the start: a quarter of the way through, the scale
        // is already 3.5.
        o->transform().setLocalScale(glm::vec3(1.0f + 5.0f * std::sqrt(k)));
    }
    const float dt = runtime().clock().unscaledDeltaTime();
    for (size_t i = 0; i < edgeAlpha_.size(); ++i) {
        // Runs from 1 to 0 in damageFlashTime; at 0.8 s, a frame of 0.016 s takes off 0.02. The
        // clamp ends on exactly 0, which switches the image off below.
        edgeAlpha_[i] = std::max(0.0f, edgeAlpha_[i] - dt / std::max(damageFlashTime, 1e-3f));
        if (i < damageEdges.size())
            if (Image* img = damageEdges[i].get()) {
                img->color.a = 0.4f * edgeAlpha_[i];
                img->object().setActive(edgeAlpha_[i] > 0.0f);
            }
    }
    if (messageFrom_ >= 0.0)
        if (Text* m = message.get()) {
            const float k = static_cast<float>((runtime().clock().unscaledTime() - messageFrom_) /
                                               std::max(messageTime, 1e-3f));
            if (auto* r = m->getComponent<RectTransform>())
                r->anchoredPosition = messageHome_ + glm::vec2(0.0f, 60.0f * k);
            // Opaque for the first third of messageTime, then fading evenly: 0.5 at two thirds, 0
            // at the end.
            m->color.a = std::clamp(1.5f - 1.5f * k, 0.0f, 1.0f);
            if (k >= 1.0f) {
                m->object().setActive(false);
                if (auto* r = m->getComponent<RectTransform>()) r->anchoredPosition = messageHome_;
                messageFrom_ = -1.0;
            }
        }
}

}  // namespace engine
