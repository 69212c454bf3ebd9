/*
 * Holds the weapon tables of the three shops and the functions that read them. Each row carries an
 * Ownership, a key with the exact string that counts as owned, so buying and checking go through
 * the same pair. kLoadout points back into the shop tables, and ownedForPlay() searches it to turn
 * shop records into play weapons.
 */
#include "arsenal/WeaponCatalogue.h"

#include "state/coins.h"

namespace arsenal {

bool Ownership::owned() const {
    // A null key short-circuits, so the pistol's and knife's empty owned values are never
    // compared.
    return !key || key->get() == ownedValue;
}

void Ownership::record() const {
    if (key) key->set(ownedValue);
}

// A row's position must equal its id, because carouselWeapon() and kLoadout both index by it. The
// last four numbers are damage, force, range and fire rate: the sniper rifle has 500, 250, 1000
// and 0.7. Changing an owned string, such as "EQUIPED", would make weapons already saved under it
// count as not owned.
const std::array<CarouselWeapon, kCarouselWeapons> kCarousel{{
    {0, "Pistol", {nullptr, ""}, 75, 200, 100, 0.097f},
    {1, "MP5", {&keys::carousel::IsMp5, "true"}, 27, 250, 100, 0.097f},
    {2, "M4", {&keys::carousel::IsM4, "true"}, 35, 250, 100, 0.101f},
    {3, "AK47", {&keys::carousel::IsAk47, "true"}, 35, 250, 100, 0.101f},
    {4, "SHOT GUN", {&keys::carousel::Isshotgun, "EQUIPED"}, 30, 300, 100, 1.0f},
    {5, "Sniper Rifle", {&keys::carousel::IsSniper, "true"}, 500, 250, 1000, 0.7f},
    // Shown as a machine gun, recorded under the katana's key, in every operation alike.
    {6, "Machine Gun", {&keys::carousel::IsKatana, "true"}, 100, 600, 2, 0.75f},
    {7, "BOW", {&keys::carousel::IsBow, "true"}, 35, 200, 250, 0.4f},
    {8, "KNIFE", {nullptr, ""}, 35, 300, 1.65f, 0.55f},
}};

// Ids such as -1 or 9 give null, so callers must check the result.
const CarouselWeapon* carouselWeapon(int id) {
    return id >= 0 && id < kCarouselWeapons ? &kCarousel[static_cast<size_t>(id)] : nullptr;
}

namespace window {
const WindowWeapon kShotgun{"Modern SHOT GUN", {&keys::window::Shotgun, "Eqshot"}};
const WindowWeapon kM4{"Modern M4", {&keys::window::M4, "Eqm4"}};
const WindowWeapon kSniper{"Modern SNIPER", {&keys::window::Sniper, "Eqsniper"}};
const WindowWeapon kAk47{"Modern AK47", {&keys::window::Ak47, "Eqak"}};
const WindowWeapon kMp5{"Modern MP5", {&keys::window::MP5, "Eqmp"}};
const WindowWeapon kM1911{"Modern M1911", {&keys::window::M1911, "Eqm1"}};
}  // namespace window

// Rows stay in tile order, since SelectionMenu uses the tile number as the index.
const std::array<MenuWeapon, 5> kMenu{{
    {0, "Modern AK-47", {&keys::menu::weponAk, "True"}, 0},
    {1, "Modern M4", {&keys::menu::weponm6, "True"}, 1000},
    {2, "Modern Sniper", {&keys::menu::weponsniper, "True"}, 1500},
    {3, "Modern Bow", {&keys::menu::weponbow, "True"}, 0},
    {4, "Modern MP5", {&keys::menu::weponmp5, "True"}, 500},
}};

const std::array<GrantKey, 11> kGrants{{
    {&keys::grant::Shotgun, "Shotgun"},
    {&keys::grant::Thumper, "Thumper"},
    {&keys::grant::Slugger, "Sluger"},
    {&keys::grant::Pdr, "Pdr"},
    {&keys::grant::M64c, "M64c"},
    {&keys::grant::Sniper, "sniper"},
    {&keys::grant::Minigun, "Minigun"},
    {&keys::grant::Smg, "Smg"},
    {&keys::grant::Revolver, "Revolver"},
    {&keys::grant::Pulser, "Pluser"},
    {&keys::grant::Crossbow, "Crossbow"},
}};

// A weapon may have several rows, and one owned record among them is enough. The indices are
// positions in the shop tables, so reordering those tables would silently link a weapon to
// another's record.
const std::array<LoadoutRecord, 16> kLoadout{{
    {"MP5", &kCarousel[1].ownership},
    {"MP5", &window::kMp5.ownership},
    {"MP5", &kMenu[4].ownership},
    {"M4", &kCarousel[2].ownership},
    {"M4", &window::kM4.ownership},
    {"M4", &kMenu[1].ownership},
    {"AK47", &kCarousel[3].ownership},
    {"AK47", &window::kAk47.ownership},
    {"AK47", &kMenu[0].ownership},
    {"Shotgun", &kCarousel[4].ownership},
    {"Shotgun", &window::kShotgun.ownership},
    {"Sniper", &kCarousel[5].ownership},
    {"Sniper", &window::kSniper.ownership},
    {"Sniper", &kMenu[2].ownership},
    {"Katana", &kCarousel[6].ownership},
    {"M1911", &window::kM1911.ownership},
}};

bool ownedForPlay(std::string_view weapon) {
    for (const LoadoutRecord& r : kLoadout)
        if (weapon == r.weapon && r.record->owned()) return true;
    // False means only that no record grants the weapon: a name with no row, such as "Knife", also
    // ends here.
    return false;
}

bool pay(int price) {
    return state::spendCoins(price);
}

}  // namespace arsenal
