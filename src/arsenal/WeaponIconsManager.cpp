/*
 * Redraws the weapon panel late in each frame from shared state: the name of the weapon in hand
 * picks the icon and the text to write, and AmmoCount's two static counts supply the numbers.
 * Nothing is remembered between frames, so a weapon switch needs no call to this component.
 */
#include "arsenal/WeaponIconsManager.h"

#include <string>

#include "arsenal/AmmoCount.h"
#include "game/common/ui.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/reflect/describe.h"
#include "state/shared.h"

namespace arsenal {

void WeaponIconsManager::describe(engine::Describe<WeaponIconsManager>& d) {
    d.field("pickUp", &WeaponIconsManager::pickUp)
        .field("bullet_counter", &WeaponIconsManager::bullet_counter)
        .field("grenade_bullet_counter", &WeaponIconsManager::grenade_bullet_counter)
        .field("bullet_counterGame", &WeaponIconsManager::bullet_counterGame)
        .field("AK47Image", &WeaponIconsManager::AK47Image)
        .field("m191", &WeaponIconsManager::m191)
        .field("MP5Image", &WeaponIconsManager::MP5Image)
        .field("m4", &WeaponIconsManager::m4)
        .field("SniperImage", &WeaponIconsManager::SniperImage)
        .field("ShotgunImage", &WeaponIconsManager::ShotgunImage)
        .field("KatanaImage", &WeaponIconsManager::KatanaImage)
        .field("Knife", &WeaponIconsManager::Knife);
}
DEFINE_COMPONENT(WeaponIconsManager)

void WeaponIconsManager::started() {
    common::setShown(pickUp, false);
}

void WeaponIconsManager::lateUpdate() {
    const std::string& name = state::shared::weaponInHand;
    const std::pair<const engine::ObjectRef*, const char*> icons[] = {
        {&AK47Image, "AK47"},     {&m191, "M1911"},
        {&MP5Image, "MP5"},       {&m4, "M4"},
        {&SniperImage, "Sniper"}, {&ShotgunImage, "Shotgun"},
        {&KatanaImage, "Katana"}, {&Knife, "Knife"}};
    // Names must match exactly. A name outside the table, such as "Frag Grenade", hides all eight
    // icons.
    for (const auto& [icon, weapon] : icons) common::setShown(*icon, name == weapon);
    common::setShown(bullet_counterGame, name != "Katana" && name != "Knife");

    // Only the chosen text is written; the other keeps its last contents.
    engine::Text* counter =
        name == "Frag Grenade" ? grenade_bullet_counter.get() : bullet_counter.get();
    // Spare rounds come first: 90 spare with 30 in the magazine reads "90/30".
    if (counter)
        counter->text =
            std::to_string(AmmoCount::amoo_curr) + "/" + std::to_string(AmmoCount::bull_left);

    // Follows the flag every frame, so the hiding in started() covers only the time before the
    // first late update.
    common::setShown(pickUp, engine::FPSPlayer::isHostage_picking);
}

}  // namespace arsenal
