// The in-level weapon display's rules that the scenarios do not reach (names that match nothing,
// letter case, the hostage pick-up prompt) and the play-scene grant's rule for values other than 1.
#include <gtest/gtest.h>

#include "arsenal/AmmoCount.h"
#include "arsenal/WeaponIconsManager.h"
#include "level/activatorGunner.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "platform/fps/weapon.h"
#include "platform/store/pref_store.h"
#include "support/test_engine.h"

namespace {

using level::activatorGunner;

// Each test gets an engine of its own with the weapon_hud prefab live, and drives the display only
// by writing static fields and running a frame.
class WeaponDisplay : public ::testing::Test {
protected:
    // The weapon name and ammunition counts are statics, so they outlive the engine of the test
    // before. They are set here ahead of the first frame, which would otherwise show leftovers.
    WeaponDisplay() {
        activatorGunner::Weapon_Name.clear();
        arsenal::AmmoCount::amoo_curr = 90;
        arsenal::AmmoCount::bull_left = 30;
        t.live(R"({"objects": [{"prefab": "weapon_hud", "name": "HUD"}]})");
        t.frames(1);
    }
    bool shown(const char* icon) {
        return t.at(std::string("HUD/Weapon/Icons/") + icon).activeSelf();
    }
    // Adding up the visible icons catches a second icon left on beside the right one, which
    // checking only the expected icon would miss.
    int iconsShown() {
        int n = 0;
        for (const char* i : {"AK47Image", "m191", "MP5Image", "m4", "SniperImage", "ShotgunImage",
                              "KatanaImage", "Knife"})
            n += shown(i);
        return n;
    }
    test::TestEngine t;
};

TEST_F(WeaponDisplay, OnlyAnExactNameShowsAnIcon) {
    struct Case {
        const char* name;
        const char* icon;  // nullptr: none
    };
    // The misses sit close to real names: "ak47" differs only in case and "AK47 " only by a
    // trailing space, so a loose comparison would show an icon and fail.
    const Case cases[] = {{"", nullptr},
                          {"AK47", "AK47Image"},
                          {"ak47", nullptr},
                          {"AK47 ", nullptr},
                          {"M1911", "m191"},
                          {"Sniper", "SniperImage"},
                          {"Frag Grenade", nullptr},
                          {"Rocket", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        activatorGunner::Weapon_Name = c.name;
        // The display picks up a new name when a frame runs, so the checks have to come after
        // this.
        t.frames(1);
        EXPECT_EQ(iconsShown(), c.icon ? 1 : 0);
        if (c.icon) {
            EXPECT_TRUE(shown(c.icon));
        }
        EXPECT_TRUE(t.at("HUD/Weapon/Ammo").activeSelf()) << "only blades hide the ammunition";
    }
}

TEST_F(WeaponDisplay, EachTextKeepsItsLastValueWhileTheOtherIsWritten) {
    activatorGunner::Weapon_Name = "MP5";
    t.frames(1);
    // The counts and the name change between the same two frames. The next frame therefore writes
    // 2/1 to the grenade text alone, while the counter keeps the 90/30 written under the MP5.
    arsenal::AmmoCount::amoo_curr = 2;
    arsenal::AmmoCount::bull_left = 1;
    activatorGunner::Weapon_Name = "Frag Grenade";
    t.frames(1);
    EXPECT_EQ(t.at("HUD/Weapon/Ammo/Counter").getComponent<engine::Text>()->text, "90/30");
    EXPECT_EQ(t.at("HUD/Weapon/Ammo/Grenades").getComponent<engine::Text>()->text, "2/1");
}

TEST_F(WeaponDisplay, ThePickUpPromptShowsExactlyWhileAHostageIsInReach) {
    for (const bool picking : {true, false, true}) {
        SCOPED_TRACE(picking ? "in reach" : "out of reach");
        engine::FPSPlayer::isHostage_picking = picking;
        t.frames(1);
        EXPECT_EQ(t.at("HUD/PickUp").activeSelf(), picking);
    }
    // The loop ends with the flag true, and being static it would carry over into later tests.
    engine::FPSPlayer::isHostage_picking = false;
}

TEST(WeaponGrant, OnlyAStoredOneGrantsAndNothingIsTakenAway) {
    struct Case {
        const char* what;
        void (*store)(engine::PrefStore&);
        bool shotgun;
    };
    // Rows 2 and "Eqshot" show that a value merely being present is not enough. The last row
    // starts with the weapon owned, so a stored 0 must leave it owned.
    const Case cases[] = {
        {"absent", [](engine::PrefStore&) {}, false},
        {"1", [](engine::PrefStore& p) { p.setInt("Shotgun", 1); }, true},
        {"2", [](engine::PrefStore& p) { p.setInt("Shotgun", 2); }, false},
        {"a shop window's string", [](engine::PrefStore& p) { p.setString("Shotgun", "Eqshot"); },
         false},
        {"0 for an owned weapon", [](engine::PrefStore& p) { p.setInt("Shotgun", 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each row keeps one row's stored value out of the next. The value is
        // stored before the scene goes live, so the grant finds it there.
        test::TestEngine t;
        c.store(t->prefs());
        // The weapon starts owned only in the row whose label is exactly "0 for an owned weapon",
        // so rewording that label also changes the scene.
        t.live(
            R"({"objects": [{"name": "Shotgun", "components": [{"type": "WeaponBehavior", "haveWeapon": )" +
            std::string(std::string(c.what) == "0 for an owned weapon" ? "true" : "false") +
            R"(}]}, {"name": "Grant", "components": [{"type": "weaponPanel", "Shotgun": "Shotgun"}]}]})");
        t.frames(1);
        EXPECT_EQ(t.at("Shotgun").getComponent<engine::WeaponBehavior>()->haveWeapon, c.shotgun);
    }
}

}  // namespace
