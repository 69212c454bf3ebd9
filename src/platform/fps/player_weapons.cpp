/*
 * Turns input into weapon changes, reloads and trigger pulls. update() handles selection first,
 * then works out whether the trigger is held, and passes that to the weapon in hand once its draw
 * time is over. Changes of weapon go through showOnly(), which leaves at most one listed weapon
 * active and restarts the draw time. A current_ of -1 means that no weapon is in hand.
 */
#include "platform/fps/player_weapons.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"
#include "platform/fps/auto_fire.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/mouse_look.h"
#include "platform/fps/weapon.h"
#include "platform/fps/weapon_effects.h"
#include "platform/reflect/describe.h"
#include "platform/ui/ui_pointer.h"

namespace engine {

void PlayerWeapons::describe(Describe<PlayerWeapons>& d) {
    d.field("weapons", &PlayerWeapons::weapons)
        .field("startWeapon", &PlayerWeapons::startWeapon)
        .field("drawTime", &PlayerWeapons::drawTime)
        .field("player", &PlayerWeapons::player)
        .field("look", &PlayerWeapons::look)
        .field("autoFire", &PlayerWeapons::autoFire)
        .handler("Select", &PlayerWeapons::Select)
        .handler("NextWeapon", &PlayerWeapons::NextWeapon);
}
DEFINE_COMPONENT(PlayerWeapons)

WeaponBehavior* PlayerWeapons::current() const {
    if (current_ < 0 || static_cast<size_t>(current_) >= weapons.size()) return nullptr;
    return weapons[static_cast<size_t>(current_)].get();
}

WeaponEffects* PlayerWeapons::effects() const {
    FPSPlayer* p = player.get();
    return p ? p->weaponEffects.get() : nullptr;
}

Transform* PlayerWeapons::eye() const {
    FPSPlayer* p = player.get();
    return p ? p->eyeTransform() : nullptr;
}

void PlayerWeapons::showOnly(int index) {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (WeaponBehavior* w = weapons[i].get()) {
            // Hidden weapons get their owner too, not just the one shown.
            w->owner_ = this;
            w->object().setActive(static_cast<int>(i) == index);
        }
    current_ = index;
    readyAt_ = runtime().clock().time() + drawTime;
}

void PlayerWeapons::started() {
    // Searches from this object upward, so the nearest FPSPlayer is taken.
    if (!player)
        for (SceneObject* o = &object(); o && !player; o = o->parent())
            player = o->getComponent<FPSPlayer>();
    // Weapons granted by the scene's own start (the play scene's grant) are owned by now or in the
    // next frame; the start weapon is owned from the outset.
    int first = -1;
    for (size_t i = 0; i < weapons.size(); ++i)
        if (WeaponBehavior* w = weapons[i].get(); w && w->haveWeapon && first < 0)
            first = static_cast<int>(i);
    const WeaponBehavior* wanted =
        startWeapon >= 0 && static_cast<size_t>(startWeapon) < weapons.size()
            ? weapons[startWeapon].get()
            : nullptr;
    // A start weapon that is not owned gives way to the first owned one; with none owned, first is
    // -1 and all are hidden.
    showOnly(wanted && wanted->haveWeapon ? startWeapon : first);
    readyAt_ = 0.0;  // in hand from the start, not just drawn
}

bool PlayerWeapons::trySelect(int index) {
    if (index < 0 || static_cast<size_t>(index) >= weapons.size()) return false;
    WeaponBehavior* w = weapons[static_cast<size_t>(index)].get();
    if (!w || !w->haveWeapon) return false;
    // Choosing the weapon already in hand succeeds without restarting its draw time.
    if (index != current_) showOnly(index);
    return true;
}

void PlayerWeapons::NextWeapon(int step) {
    const int n = static_cast<int>(weapons.size());
    if (n == 0 || step == 0) return;
    for (int k = 1; k <= n; ++k) {
        // The second modulo is needed because % keeps the sign: with 4 weapons, current 0 and step
        // -1, it turns -1 into 3. Weapons not owned are passed over.
        const int i = ((current_ + step * k) % n + n) % n;
        if (trySelect(i)) return;
    }
}

int PlayerWeapons::grenadeIndex() const {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (WeaponBehavior* w = weapons[i].get();
            w && w->haveWeapon && w->kind == WeaponKind::Grenade)
            return static_cast<int>(i);
    return -1;
}

void PlayerWeapons::update() {
    Runtime& rt = runtime();
    const Input& input = rt.input();
    FPSPlayer* p = player.get();
    // A frozen clock (pause, a level's end) or a dead player: the weapons rest.
    if (rt.clock().timeScale() <= 0.0f || (p && !p->alive())) {
        // A trigger still held when play resumes then counts as a fresh press.
        fireHeld_ = false;
        return;
    }

    for (int k = 0; k < 9; ++k)
        if (input.getKeyDown(static_cast<Key>(static_cast<int>(Key::Num1) + k))) Select(k);
    if (const float wheel = input.mouseScrollDelta(); wheel != 0.0f)
        NextWeapon(wheel > 0.0f ? -1 : 1);
    if (input.getButtonDown("NextWeapon")) NextWeapon(1);
    bool throwNow = false;
    if (input.getKeyDown(Key::G) || input.getButtonDown("Grenade")) {
        const int g = grenadeIndex();
        // The first press brings the grenade to hand, the next one throws it. Testing g >= 0 keeps
        // "no grenade" from matching "no weapon in hand", as both are -1.
        if (g >= 0 && g == current_)
            throwNow = true;
        else
            Select(g);
    }

    // The mouse fires unless its press landed on a widget (a button of the HUD); on-screen fire
    // buttons drive "Fire1" themselves.
    const bool mouse = input.getMouseButton(0);
    // Decided at the moment of the press and kept until the next one, so dragging off a widget
    // does not start firing.
    if (mouse && !wasMouse_)
        mouseBlocked_ =
            subsystem<UiPointer>().targetAt(rt.world(), input.mousePosition()) != nullptr;
    wasMouse_ = mouse;
    const bool held = (mouse && !mouseBlocked_) || input.getDrivenButton("Fire1");
    const bool pressed = held && !fireHeld_;
    // Updated before the draw time check, so a press during the draw is used up: if still held
    // afterwards, the weapon sees held without pressed.
    fireHeld_ = held;

    WeaponBehavior* w = current();
    if (!w) return;
    if (input.getKeyDown(Key::R) || input.getButtonDown("Reload")) w->Reload();
    // The tiny margin absorbs rounding in the sum that made readyAt_. A reload is passed on even
    // during the draw, but a throw asked for then is dropped.
    if (rt.clock().time() + 1e-9 < readyAt_) return;
    if (throwNow) {
        w->pull(true, true);
    } else if (held) {
        w->pull(pressed, held);
    } else if (AutoFire* a = autoFire.get(); a && a->isActiveAndEnabled() && a->onTarget(*this)) {
        // Automatic fire presses the trigger as often as the weapon can fire.
        w->pull(true, true);
    }
}

}  // namespace engine
