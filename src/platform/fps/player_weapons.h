#pragma once
// The player's weapons and which one is in hand. Only the weapon in hand is shown (the game
// follows the weapon by the name of the object shown). Switching: number keys 1 to 9 pick the
// weapon in that place of `weapons`, the mouse wheel and the "NextWeapon" button step through the
// weapons owned, G or the "Grenade" button takes the grenade (and throws it when already in hand).
// Firing: the left mouse button (not when it pressed a UI widget) or the "Fire1" button, or the
// automatic fire control while it is shown and on target; reloading: R or the "Reload" button.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AutoFire;
class FPSPlayer;
class MouseLook;
class WeaponBehavior;
class WeaponEffects;

class PlayerWeapons : public Component {
    COMPONENT(PlayerWeapons)
public:
    std::vector<Ref<WeaponBehavior>> weapons;
    int startWeapon = 0;
    float drawTime = 0.25f;  // a weapon just taken out fires after this long
    Ref<FPSPlayer> player;
    Ref<MouseLook> look;
    Ref<AutoFire> autoFire;

    WeaponBehavior* current() const;
    int currentIndex() const { return current_; }
    // Takes out the weapon at `index` when it is owned; false otherwise.
    bool trySelect(int index);
    void Select(int index) { trySelect(index); }
    void NextWeapon(int step = 1);
    bool triggerHeld() const { return fireHeld_; }

    WeaponEffects* effects() const;
    Transform* eye() const;

protected:
    void started() override;
    void update() override;

private:
    void showOnly(int index);
    int grenadeIndex() const;

    int current_ = -1;
    double readyAt_ = 0.0;
    bool fireHeld_ = false;
    bool mouseBlocked_ = false;
    bool wasMouse_ = false;
};

}  // namespace engine
