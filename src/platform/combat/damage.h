#pragma once
// The one way damage passes between things that fight: whatever can be hurt (an enemy, the
// player, a barrel, a breakable crate) has a component that is a DamageReceiver, and whatever
// hurts (a bullet, a blade, a blast, an enemy's shot) builds a Hit and hands it over. Receivers
// that belong to a bigger body (a limb of an enemy) pass the hit on to their owner.
//
//   if (auto* r = engine::findDamageReceiver(hitObject)) r->takeDamage(hit);
#include <glm/glm.hpp>

#include "platform/core/scene_object.h"

namespace engine {

class Transform;

struct Hit {
    float amount = 0.0f;
    glm::vec3 direction{0.0f};         // the way the hit travels (zero for a blast)
    glm::vec3 attackerPosition{0.0f};  // where it came from
    Transform* attacker = nullptr;     // who dealt it, when known
    bool fromPlayer = false;           // dealt by the player (kills by the player pay)
    bool explosion = false;
    bool melee = false;
    glm::vec3 point{0.0f};  // where it landed
    float force = 0.0f;     // push given to the body it hits
};

class DamageReceiver {
public:
    virtual void takeDamage(const Hit& hit) = 0;
    // False once it can take no more (dead, broken, exploded): shots pass it by.
    virtual bool alive() const { return true; }

protected:
    ~DamageReceiver() = default;
};

// The first enabled receiver on the object, or on its parents (a collider on a limb hits the
// body that owns it). Null when nothing there can be hurt.
inline DamageReceiver* findDamageReceiver(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->enabled())
                if (auto* r = dynamic_cast<DamageReceiver*>(c.get())) return r;
    return nullptr;
}

}  // namespace engine
