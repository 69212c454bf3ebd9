/*
 * Works out how much of its speed the look keeps while the crosshair is near an enemy; MouseLook
 * multiplies the touch turn of the frame by it. friction() collects living enemies around the eye,
 * ranks them by how close they lie to the line of sight, and lets the first one that a ray
 * confirms as visible set the result. It keeps no state between calls, so a weapon switch or a
 * changed setting shows at the next call.
 */
#include "platform/fps/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "platform/combat/damage.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/look_settings.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"

namespace engine {

void AimAssist::describe(Describe<AimAssist>& d) {
    d.field("weapons", &AimAssist::weapons)
        .field("enemyLayers", &AimAssist::enemyLayers)
        .field("strength", &AimAssist::strength)
        .field("reach", &AimAssist::reach);
}
DEFINE_COMPONENT(AimAssist)

namespace {
// Candidates nearest the crosshair first; a few are enough, the nearest seen one decides.
constexpr size_t kSightChecks = 3;

struct Candidate {
    const DamageReceiver* receiver;
    glm::vec3 middle;
    float off;  // distance of the middle from the line of sight, as a share of `reach`
};
}  // namespace

float AimAssist::friction() const {
    const PlayerWeapons* w = weapons.get();
    const WeaponBehavior* weapon = w ? w->current() : nullptr;
    const Transform* eye = w ? w->eye() : nullptr;
    // With no help to give, full speed is returned before any physics query. The test on `reach`
    // also keeps the division by it below valid.
    if (!LookSettings::aimAssist || !weapon || !eye || weapon->kind == WeaponKind::Grenade ||
        reach <= 0.0f)
        return 1.0f;
    const glm::vec3 from = eye->position(), ahead = eye->forward();
    PhysicsWorld& physics = subsystem<PhysicsWorld>();

    std::vector<Candidate> near;
    for (Collider* c : physics.overlapSphere(from, weapon->range, enemyLayers.mask)) {
        SceneObject& o = c->object();
        const DamageReceiver* r = findDamageReceiver(o);
        if (!r || !r->alive()) continue;
        const glm::vec3 middle = o.transform().transformPoint(c->center());
        const glm::vec3 to = middle - from;
        const float along = glm::dot(to, ahead);
        if (along <= 0.0f) continue;  // behind the eye
        // Taking away the part of `to` along the view leaves the sideways offset, so `reach` means
        // the same metres at any distance. With a reach of 1.2, a middle 0.6 m off the line gives
        // 0.5.
        const float off = glm::length(to - ahead * along) / reach;
        if (off >= 1.0f) continue;
        // One enemy of several colliders counts by its nearest part.
        auto same = std::find_if(near.begin(), near.end(),
                                 [&](const Candidate& n) { return n.receiver == r; });
        if (same == near.end())
            near.push_back({r, middle, off});
        else if (off < same->off)
            *same = {r, middle, off};
    }
    std::sort(near.begin(), near.end(),
              [](const Candidate& a, const Candidate& b) { return a.off < b.off; });

    const SceneObject* self = w->player ? &w->player->object() : nullptr;
    for (size_t i = 0; i < near.size() && i < kSightChecks; ++i) {
        const glm::vec3 to = near[i].middle - from;
        const float distance = glm::length(to);
        RaycastHit hit;
        // The ray goes `reach` past the middle, and receivers are compared rather than colliders,
        // so another part of the same enemy also counts as seen. A blocked candidate passes the
        // turn to the next nearest. `distance` is above zero here because `along` was.
        if (!physics.raycast(from, to / distance, distance + reach, hit, weapon->hitMask.mask,
                             false, self) ||
            !hit.object || findDamageReceiver(*hit.object) != near[i].receiver)
            continue;
        // Smooth at both ends: no step where the help begins, the slowest over the middle.
        const float t = near[i].off;
        const float ease = t * t * (3.0f - 2.0f * t);
        // At the default strength of 0.4, an offset of 0.5 eases to 0.5 and gives 0.4 + 0.6 * 0.5
        // = 0.7 of the speed.
        return strength + (1.0f - strength) * ease;
    }
    return 1.0f;
}

}  // namespace engine
