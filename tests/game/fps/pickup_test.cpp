// Pickups taken by the use key: an ammunition crate fills the firearms the player owns (not the
// ones it lacks), is spent until its refill comes round, and is left alone when there is nothing
// to fill; a weapon on a stand goes into the inventory and the hands once; nothing is taken out
// of reach or by a dead player.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/pickup.h"
#include "platform/fps/player_weapons.h"
#include "platform/fps/weapon.h"
#include "platform/npc/player_health.h"
#include "support/test_engine.h"

namespace {

using engine::FPSPlayer;
using engine::Key;
using engine::WeaponBehavior;

class Pickups : public ::testing::Test {
protected:
    Pickups() { FPSPlayer::isHostage_picking = false; }
    // The game's player on the ground and one pickup prefab straight ahead, its collider across the
    // use ray (the eye is 1.6 up); `ahead` metres away.
    void place(const std::string& prefab, float ahead, float lift = 0.0f) {
        t.live(R"({"objects": [{"prefab": "player", "name": "Player"},
                   {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "scale": [20, 1, 20],
                    "components": [{"type": "BoxCollider"}]},
                   {"prefab": ")" +
               prefab + R"(", "name": "Thing", "position": [0, )" + std::to_string(lift) + ", " +
               std::to_string(ahead) + R"(], "rotation": [0, 180, 0]}]})");
        t.frames(2);
    }
    void use() {
        t->input().setKey(Key::E, true);
        t.frames(1);
        t->input().setKey(Key::E, false);
        t.frames(1);
    }
    WeaponBehavior& weapon(const std::string& name) {
        return *t.at("Player/Main Camera/Weapons/" + name).getComponent<WeaponBehavior>();
    }
    engine::Pickup& pickup() { return *t.at("Thing").getComponent<engine::Pickup>(); }
    test::TestEngine t;
};

TEST_F(Pickups, ACrateFillsEveryOwnedFirearmAndIsSpentTillItsRefill) {
    t->prefs().setString("IsAk47", "true");  // bought in the carousel, so in the inventory
    place("ammo_crate", 1.4f, 1.0f);         // on a shelf, so the level gaze meets it
    ASSERT_TRUE(FPSPlayer::isHostage_picking) << "the prompt shows while the player looks at it";
    weapon("M1911").ammo = 3;    // in hand
    weapon("AK47").ammo = 0;     // owned, in the pouch
    weapon("Shotgun").ammo = 0;  // not owned
    use();
    EXPECT_EQ(weapon("M1911").ammo, weapon("M1911").maxAmmo);
    EXPECT_EQ(weapon("AK47").ammo, weapon("AK47").maxAmmo);
    EXPECT_GT(weapon("AK47").maxAmmo, 0) << "the full amount is what the weapon came with";
    EXPECT_EQ(weapon("Shotgun").ammo, 0) << "a weapon not owned gets nothing";
    EXPECT_FALSE(FPSPlayer::isHostage_picking) << "a spent crate offers nothing";
    EXPECT_EQ(t.at("Thing").tag(), "Untagged");
    EXPECT_FALSE(t.at("Thing/Lid").activeSelf());
    EXPECT_TRUE(t.at("Thing/OpenLid").activeSelf());

    weapon("M1911").ammo = 0;
    use();
    EXPECT_EQ(weapon("M1911").ammo, 0) << "spent: the key takes nothing more";
    t.seconds(pickup().refillTime + 0.1);
    EXPECT_TRUE(pickup().available());
    EXPECT_TRUE(FPSPlayer::isHostage_picking) << "filled again, it offers itself again";
    use();
    EXPECT_EQ(weapon("M1911").ammo, weapon("M1911").maxAmmo);
}

TEST_F(Pickups, ACrateIsLeftForLaterWhenEveryFirearmIsFull) {
    place("ammo_crate", 1.4f, 1.0f);
    use();
    EXPECT_TRUE(pickup().available());
    EXPECT_EQ(t.at("Thing").tag(), "Usable");
}

TEST_F(Pickups, AStandHandsItsWeaponOverOnceAndIntoTheHands) {
    place("stand_shotgun", 1.5f);
    WeaponBehavior& shotgun = weapon("Shotgun");
    ASSERT_FALSE(shotgun.haveWeapon);
    shotgun.ammo = 0;
    use();
    EXPECT_TRUE(shotgun.haveWeapon);
    EXPECT_EQ(shotgun.ammo, shotgun.maxAmmo);
    auto* hands = t.at("Player/Main Camera/Weapons").getComponent<engine::PlayerWeapons>();
    EXPECT_EQ(hands->current(), &shotgun) << "taken into the hands";
    EXPECT_FALSE(t.at("Thing/Weapon").activeSelf()) << "the stand stands empty";
    EXPECT_FALSE(pickup().available());
    t.seconds(60.0);
    EXPECT_FALSE(pickup().available()) << "a stand is not refilled";
}

struct Refusal {
    const char* what;
    float ahead;
    bool dead;
};

class PickupsRefused : public Pickups, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PickupsRefused, NothingIsTakenOutOfReachOrByADeadPlayer) {
    place("stand_shotgun", GetParam().ahead);
    if (GetParam().dead) t.at("Player").getComponent<engine::PlayerHealth>()->currentHealth = 0;
    use();
    EXPECT_FALSE(weapon("Shotgun").haveWeapon) << GetParam().what;
    EXPECT_TRUE(pickup().available()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupsRefused,
                         ::testing::Values(Refusal{"beyond the 2.5 m reach", 3.2f, false},
                                           Refusal{"by a dead player", 1.5f, true}));

}  // namespace
