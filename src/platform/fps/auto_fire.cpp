/*
 * Tells whether the weapon in hand has a living enemy on the view ray. It fires nothing itself;
 * the caller acts on the answer.
 */
#include "platform/fps/auto_fire.h"

#include "platform/combat/damage.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/describe.h"

namespace engine {

void AutoFire::describe(Describe<AutoFire>& d) {
    d.field("enemyLayers", &AutoFire::enemyLayers);
}
DEFINE_COMPONENT(AutoFire)

bool AutoFire::onTarget(const PlayerWeapons& weapons) const {
    const WeaponBehavior* w = weapons.current();
    const Transform* eye = weapons.eye();
    if (!w || !eye || w->kind == WeaponKind::Grenade) return false;
    RaycastHit hit;
    const SceneObject* self = weapons.player ? &weapons.player->object() : nullptr;
    // The first hit decides: a wall on the hit mask in front of an enemy gives false, since the
    // wall's layer is not among the enemy layers.
    if (!subsystem<PhysicsWorld>().raycast(eye->position(), eye->forward(), w->range, hit,
                                           w->hitMask.mask, false, self) ||
        !hit.object || !enemyLayers.has(hit.object->layer()))
        return false;
    // An object on an enemy layer with no receiver, or a dead one, is no target.
    const DamageReceiver* r = findDamageReceiver(*hit.object);
    return r && r->alive();
}

}  // namespace engine
