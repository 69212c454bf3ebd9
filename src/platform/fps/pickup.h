#pragma once
// Something on the map the player takes by looking at it within reach and pressing use (E, or
// the "Use" button: the HUD's pick-up prompt on a touch screen). An ammunition crate fills the
// spare ammunition of every firearm the player owns back to what it came with; a weapon on a
// stand goes into the inventory with its ammunition full and into the player's hands.
//
// While it can be taken its object is tagged "Usable", which is what raises the HUD's prompt
// (the use ray); once taken it is tagged "Untagged" and shows `spent` instead of `full`. A crate
// fills again `refillTime` seconds of game time later (0: never); a stand stays empty, the
// weapon being the player's for the rest of the scene.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AudioSource;
class FPSPlayer;

enum class PickupKind { Ammo, Weapon };

class Pickup : public Component {
    COMPONENT(Pickup)
public:
    PickupKind kind = PickupKind::Ammo;
    std::string weapon;  // a stand's weapon: the name of the player's weapon object ("Shotgun")
    float refillTime = 0.0f;
    ObjectRef full;       // shown while it can be taken (a crate's lid, the weapon on the stand)
    ObjectRef spent;      // shown once taken (an open crate), may be absent
    std::string message;  // shown on the HUD when taken
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> takeSound;

    // The player takes it: true when something changed hands. A crate offered to a player whose
    // firearms are all full, or a stand whose weapon the player lacks a slot for, stays as it is.
    bool Use(FPSPlayer& player);
    bool available() const { return available_; }

    // Brings a spent crate back (the refill, on its timer).
    void Refill();

protected:
    void started() override;

private:
    bool fillAmmunition(FPSPlayer& player);
    bool handWeapon(FPSPlayer& player);
    void show(bool available);

    bool available_ = true;
};

}  // namespace engine
