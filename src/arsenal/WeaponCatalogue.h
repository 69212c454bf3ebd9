#pragma once
// The arsenal in one table: the three shops' weapons (each shop keeps its own ownership records;
// they share only the coin balance), the play scene's grant keys, and the price check and
// payment every shop uses. Keys and owned values are compared exactly, as saved data holds them.
#include <array>
#include <optional>
#include <string_view>

#include "state/keys.h"

namespace arsenal {

// An ownership record: owned when the stored string equals the owned value exactly.
struct Ownership {
    const keys::StringKey* key;  // null: always owned
    const char* ownedValue;
    bool owned() const;
    void record() const;  // writes the owned value (no save)
};

// --- the weapon carousel shop (weapons_id 0 to 8; prices from the scene's NeedScore[id])
struct CarouselWeapon {
    int id;
    const char* name;
    Ownership ownership;
    // The four values its stat bars show.
    float damage, force, range, fireRate;
};
inline constexpr int kCarouselWeapons = 9;
extern const std::array<CarouselWeapon, kCarouselWeapons> kCarousel;
const CarouselWeapon* carouselWeapon(int id);
// Ids 1 to 7 are bought; 0 (pistol) and 8 (knife) are always owned.
inline bool carouselSells(int id) {
    return id >= 1 && id <= 7;
}

// --- the weapon shop window (prices from the scene's m4_coins, sniper_coins, shotgun_coins)
struct WindowWeapon {
    const char* name;
    Ownership ownership;
};
namespace window {
extern const WindowWeapon kShotgun, kM4, kSniper, kAk47, kMp5, kM1911;
}  // namespace window

// --- the selection-menu shop (tile index = the stored "count")
struct MenuWeapon {
    int tile;
    const char* name;  // shown while its tile is highlighted
    Ownership ownership;
    int price;  // 0: no purchase operation sells it
};
extern const std::array<MenuWeapon, 5> kMenu;

// --- the play scene's grants: an integer 1 under the key makes the weapon owned there.
struct GrantKey {
    const keys::IntKey* key;
    const char* field;  // the weaponPanel field holding the weapon object
};
extern const std::array<GrantKey, 11> kGrants;

// --- what the shops put in the player's hands. A play scene's weapon (by the name of its object,
// which is also the name the HUD follows) is in the player's inventory when any shop's own record
// of it is owned; the records are only read here, each shop still writes only its own family.
// The starter pistol ("M1911"), the knife and the grenade are in the inventory from the start; the
// bow has no weapon in play. The carousel's id 6, shown there as "Machine Gun", is recorded under
// its katana key and is the katana in play.
struct LoadoutRecord {
    const char* weapon;
    const Ownership* record;
};
extern const std::array<LoadoutRecord, 16> kLoadout;
// Whether any shop's record puts the play scene's weapon of this name in the player's hands.
bool ownedForPlay(std::string_view weapon);

// The shared price check and payment: nothing happens when the balance is short; otherwise the
// balance is read again and the price taken. The caller records what was bought and saves once,
// so the debit and the record land in one transaction. Returns whether it paid.
bool pay(int price);

}  // namespace arsenal
