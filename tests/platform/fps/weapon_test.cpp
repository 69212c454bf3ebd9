// A weapon's rounds are counts the code adds and takes from: whatever they were set to, a reload
// fills the magazine from the spare rounds without leaving the int range or going below empty.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/scene_object.h"
#include "platform/fps/weapon.h"
#include "support/shooter.h"
#include "support/test_engine.h"

namespace {

TEST(WeaponRounds, AReloadFromAnyCountsStaysWithinTheMagazineAndTheSpareRounds) {
    const struct {
        const char* name;
        int bulletsLeft, ammo, bulletsPerClip;
        int wantLeft, wantAmmo;
    } cases[] = {
        {"a part-empty magazine", 5, 50, 30, 30, 25},
        {"fewer spare rounds than room", 5, 10, 30, 15, 0},
        {"a magazine counted below empty", INT_MIN, 50, 30, 30, 20},
        {"spare rounds at the top", 25, INT_MAX, 30, 30, INT_MAX - 5},
        {"a magazine as large as an int holds", 0, 10, INT_MAX, 10, 0},
        {"both at the top", INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        t.live(fpstest::shooterScene(R"(, "reloadTime": 0.1)", ""));
        auto& gun = *t.at("Player/Eye/Weapons/Gun").getComponent<engine::WeaponBehavior>();
        t.frames(1);
        gun.bulletsLeft = c.bulletsLeft;
        gun.ammo = c.ammo;
        gun.bulletsPerClip = c.bulletsPerClip;
        gun.Reload();
        t.seconds(0.2);
        EXPECT_EQ(gun.bulletsLeft, c.wantLeft);
        EXPECT_EQ(gun.ammo, c.wantAmmo);
    }
}

}  // namespace
