// A hit volume carried through enemies by the stand-in player: only the kind it targets is hurt,
// once for each time it enters.
#include <gtest/gtest.h>

#include "player/PlayerAttack.h"
#include "support/npc_arena.h"

namespace {

using engine::Key;

// Senseless and rooted: a hit makes it flinch but not run.
const nlohmann::json kStillSoldier = {{"sightRange", 0}, {"hearing", 0},   {"closeAwareness", 0},
                                      {"hunter", false}, {"walkSpeed", 0}, {"runSpeed", 0}};

class HitVolume : public test::NpcArena {
protected:
    // Two enemies side by side across the player's path; the blade, a trigger volume in front of
    // the player wide enough for both, targets `kind`.
    void arm(const char* kind) {
        const nlohmann::json blade = {{"name", "Blade"},
                                      {"components",
                                       {{{"type", "BoxCollider"},
                                         {"isTrigger", true},
                                         {"size", {3.0, 1.0, 0.4}},
                                         {"center", {0, 1, 0.8}}},
                                        {{"type", "PlayerAttack"}, {"TargetBehaviour", kind}}}}};
        build({{"soldier", "Soldier", {-10.6f, 0, 6}, 180.0f, kStillSoldier},
               {"civilian", "Civilian", {-9.4f, 0, 6}, 180.0f, kStillSoldier}},
              {-10, 0, 0}, 0.0f, nlohmann::json::array(), /*playerBlocks=*/false,
              nlohmann::json::array({blade}));
        t.frames(1);  // the volume draws its damage when it starts
    }
    // Walks through the pair and back, `passes` times (each way is one entry of each).
    void sweep(int passes) {
        for (int i = 0; i < passes; ++i) {
            hold(i % 2 ? Key::S : Key::W, true);
            t.seconds(3.0);
            hold(i % 2 ? Key::S : Key::W, false);
        }
    }
    int drawn() { return t.at("Player/Blade").getComponent<player::PlayerAttack>()->damage; }
};

TEST_F(HitVolume, HurtsOnlyTheKindItTargetsOncePerEntry) {
    struct Case {
        const char* target;
        int soldierHits, civilianHits;
    };
    for (const Case& c : {Case{"Aggressive", 3, 0}, Case{"Passive", 0, 3}, Case{"Pet", 0, 0}}) {
        SCOPED_TRACE(c.target);
        arm(c.target);
        const int damage = drawn();
        EXPECT_GE(damage, 5);
        EXPECT_LT(damage, 10) << "drawn from MinDamage up to, not including, MaxDamage";
        sweep(3);
        EXPECT_EQ(npc("Soldier").health, 100 - c.soldierHits * damage);
        EXPECT_EQ(npc("Civilian").health, 40 - c.civilianHits * damage);
    }
}

TEST_F(HitVolume, ABodyThatStaysInsideIsHitOnce) {
    arm("Aggressive");
    const int damage = drawn();
    hold(Key::W, true);
    t.seconds(1.35);  // the blade is on the pair now
    hold(Key::W, false);
    t.seconds(2.0);
    EXPECT_EQ(npc("Soldier").health, 100 - damage);
}

}  // namespace
