// The death reward of the first-person layer's own enemy: a ragdoll death with a death sound pays
// into the saved coin balance, says so on the HUD and sounds where the enemy fell; any other death
// pays nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/fps/receivers.h"
#include "platform/store/pref_store.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace {

TEST(EnemyReward, OnlyARagdollDeathWithADeathSoundPays) {
    struct Case {
        const char* what;
        std::string enemy;  // fields of its EnemyDamageReceiver
        int coins;
    };
    const Case cases[] = {
        {"ragdoll with a death sound", R"("deathSound": "gunshot")", 130},
        {"ragdoll without a death sound", R"("ragdoll": true)", 100},
        {"no ragdoll, with a death sound", R"("ragdoll": false, "deathSound": "gunshot")", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine t;
        t->prefs().setInt("coins", 100);
        t.live(R"({"objects": [
          {"name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer", "weaponEffects": "Player"},
             {"type": "WeaponEffects", "message": "Player/Message"}],
           "children": [{"name": "Message", "active": false, "components": [{"type": "Text"}]}]},
          {"name": "Enemy", "position": [0, 0, 5], "components": [{"type": "RigidBody", "isKinematic": true},
             {"type": "EnemyDamageReceiver", "hitPoints": 50, )" +
               c.enemy + "}]}]}");
        t.frames(1);
        auto& enemy = *t.at("Enemy").getComponent<engine::EnemyDamageReceiver>();
        enemy.ApplyDamage(30, {0, 0, 1}, {0, 0, 0}, nullptr, true, false, nullptr, 0);
        EXPECT_EQ(t->prefs().getInt("coins"), 100) << "not dead yet";
        enemy.ApplyDamage(30, {0, 0, 1}, {0, 0, 0}, nullptr, true, false, nullptr, 0);
        EXPECT_TRUE(enemy.dead());
        EXPECT_EQ(t->prefs().getInt("coins"), c.coins);
        const bool paid = c.coins != 100;
        engine::SceneObject& message = t.at("Player/Message");
        EXPECT_EQ(message.activeSelf(), paid);
        if (paid) {
            EXPECT_EQ(message.getComponent<engine::Text>()->text, "30 coins");
            auto* sound = t.at("Enemy").getComponent<engine::AudioSource>();
            ASSERT_NE(sound, nullptr) << "the death sound plays where the enemy fell";
            EXPECT_TRUE(sound->isPlaying());
        }
        // Later hits on the body pay nothing more.
        enemy.ApplyDamage(30, {0, 0, 1}, {0, 0, 0}, nullptr, true, false, nullptr, 0);
        EXPECT_EQ(t->prefs().getInt("coins"), c.coins);
    }
}

}  // namespace
