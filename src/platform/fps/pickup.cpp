/*
 * Lets the player take ammunition or a weapon from an object in the scene, and keeps what the
 * object shows in step with whether it can be taken. Use tries the transfer first through
 * fillAmmunition or handWeapon, and goes on to mark the pickup as spent, play the sound and show
 * the message when that succeeded. A crate with a refill time then sets a timer that leads back
 * through Refill to the available state.
 */
#include "platform/fps/pickup.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/fps/weapon_effects.h"
#include "platform/reflect/describe.h"

namespace engine {

template <>
struct EnumNames<PickupKind> {
    // In the order of PickupKind's values; a new kind needs its name at the same place.
    static constexpr std::array names{"Ammo", "Weapon"};
};

void Pickup::describe(Describe<Pickup>& d) {
    d.field("kind", &Pickup::kind)
        .field("weapon", &Pickup::weapon)
        .field("refillTime", &Pickup::refillTime)
        .field("full", &Pickup::full)
        .field("spent", &Pickup::spent)
        .field("message", &Pickup::message)
        .field("audio", &Pickup::audio)
        .field("takeSound", &Pickup::takeSound)
        .handler("Refill", &Pickup::Refill);
}
DEFINE_COMPONENT(Pickup)

void Pickup::started() {
    show(true);
}

// Flag, tag and the two shown objects change together here, so they cannot disagree.
void Pickup::show(bool available) {
    available_ = available;
    // The tag is what the use ray looks for: a spent crate raises no prompt.
    object().setTag(available ? "Usable" : "Untagged");
    if (SceneObject* f = full.get()) f->setActive(available);
    if (SceneObject* s = spent.get()) s->setActive(!available);
}

bool Pickup::Use(FPSPlayer& player) {
    if (!available_ || !isActiveAndEnabled()) return false;
    const bool taken = kind == PickupKind::Ammo ? fillAmmunition(player) : handWeapon(player);
    // Nothing has changed yet at this point, so a refused pickup stays available and can be tried
    // again.
    if (!taken) return false;
    show(false);
    if (AudioSource* a = audio.get()) {
        if (takeSound) a->clip = takeSound;
        a->Play();
    }
    if (WeaponEffects* fx = player.weaponEffects.get(); fx && !message.empty())
        fx->FloatingMessage(message);
    if (kind == PickupKind::Ammo && refillTime > 0.0f) invoke("Refill", refillTime);
    return true;
}

void Pickup::Refill() {
    show(true);
}

bool Pickup::fillAmmunition(FPSPlayer& player) {
    // Every firearm in the inventory, the ones not in hand included (they are inactive objects).
    bool filled = false;
    for (WeaponBehavior* w : player.object().getComponentsInChildren<WeaponBehavior>(true)) {
        // Spare rounds are set to the maximum, not added to: 30 of 90 becomes 90. The magazine is
        // left alone, and one firearm short of spare rounds is enough to use up the crate.
        if (!w->haveWeapon || w->kind != WeaponKind::Firearm || w->ammo >= w->maxAmmo) continue;
        w->ammo = w->maxAmmo;
        filled = true;
    }
    return filled;
}

bool Pickup::handWeapon(FPSPlayer& player) {
    PlayerWeapons* inventory = player.object().getComponentInChildren<PlayerWeapons>(true);
    if (!inventory) return false;
    for (size_t i = 0; i < inventory->weapons.size(); ++i) {
        WeaponBehavior* w = inventory->weapons[i].get();
        if (!w || w->object().name() != weapon) continue;
        // Ownership comes before trySelect, which refuses a weapon the player does not own.
        w->haveWeapon = true;
        // The larger value wins, so a player already carrying more than maxAmmo loses nothing.
        if (w->kind != WeaponKind::Melee) w->ammo = std::max(w->ammo, w->maxAmmo);
        inventory->trySelect(static_cast<int>(i));
        return true;
    }
    Log::warning("the stand '" + object().path() + "' holds '" + weapon +
                 "', which the player has no place for");
    return false;
}

}  // namespace engine
