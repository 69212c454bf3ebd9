#pragma once
// The play scene's end of the three weapon shops: when the scene starts, every weapon of the
// player's inventory that any shop's own record marks as owned (the loadout table of
// WeaponCatalogue.h) becomes the player's. Beside weaponPanel's grant keys, which stay as they
// are; both only ever add, and neither writes a record.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class PlayerWeapons;
}

namespace arsenal {

class PlayLoadout : public engine::Component {
    COMPONENT(PlayLoadout)
public:
    engine::Ref<engine::PlayerWeapons> weapons;  // the inventory; the one on this object if unset

protected:
    void started() override;
};

}  // namespace arsenal
