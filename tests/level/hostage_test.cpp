// Hostages and rescue zones, played through the stand-in player's walk.
#include <gtest/gtest.h>

#include "level/ControllerHostage.h"
#include "level/TriggerHostage.h"
#include "platform/animation/animation_player.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "support/npc_arena.h"

namespace {

using engine::Key;
using level::TriggerHostage;

// Sets up a hostage, a rescue zone and a walking player in the arena, with short readers for the
// hostage's distance and mark.
class Hostage : public test::NpcArena {
protected:
    void place(glm::vec3 hostage, glm::vec3 zone, glm::vec3 player) {
        // Each inner list holds pairs that start with a string, which the JSON library turns into
        // an object, so this is an array of two objects.
        nlohmann::json extra =
            nlohmann::json::array({{{"prefab", "hostage"},
                                    {"name", "Hostage"},
                                    {"position", {hostage.x, hostage.y, hostage.z}}},
                                   {{"prefab", "rescue_zone"},
                                    {"name", "Zone"},
                                    {"position", {zone.x, zone.y, zone.z}}}});
        // The player is built without a body, so in the tests that keep this scene only the
        // hostage can set off the zone.
        build({}, player, 0.0f, extra, /*playerBlocks=*/false);
    }
    engine::SceneObject& hostage() { return t.at("Hostage"); }
    float apart() {
        return glm::distance(hostage().transform().position(), pawn().transform().position());
    }
    // The mark is the enabled state of the hostage's ControllerHostage, which the zone switches on
    // and off.
    bool marked() { return hostage().getComponent<level::ControllerHostage>()->enabled(); }
};

TEST_F(Hostage, FollowsThePlayerOnceFoundAndStandsIdleWithinFourUnits) {
    place({10, 0, 10}, {20, 0, -20}, {-10, 0, 0});
    const glm::vec3 start = hostage().transform().position();
    t.frames(1);
    // Compared exactly on x and z: any step taken in the first frame would show. Height is left
    // out of the comparison.
    const glm::vec3 now = hostage().transform().position();
    EXPECT_EQ(glm::vec2(now.x, now.z), glm::vec2(start.x, start.z))
        << "the first frame only finds the player";
    // The hostage starts about 22 units away (20 across and 10 deep) and needs this time to walk
    // up to the player. The check allows 0.3 over the stopping distance of 4.
    t.seconds(12.0);
    EXPECT_LE(apart(), 4.3f) << "it walked to the player";
    auto* agent = hostage().getComponent<engine::NavMeshAgent>();
    EXPECT_FALSE(agent->enabled()) << "near the player its agent is off";
    EXPECT_EQ(hostage().getComponentInChildren<engine::AnimationPlayer>()->current(), "idle");

    // The player walks off: past 4 units it walks again.
    hold(Key::S, true);
    // Long enough for the gap to grow past 4 while the player is still walking, so the agent has
    // to be on again here.
    t.seconds(1.5);
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(hostage().getComponentInChildren<engine::AnimationPlayer>()->current(), "walk");
    t.seconds(2.0);
    hold(Key::S, false);
    t.seconds(4.0);
    EXPECT_LE(apart(), 4.3f) << "and caught up";
}

TEST(HostageDistance, FourUnitsOrLessStandsIdleAndFurtherWalks) {
    struct Case {
        float apart;
        bool walks;
    };
    // The player stands at the origin, so the hostage's x is the distance between them. Exactly 4
    // still counts as near, and 4.01 is just past it.
    for (const Case c :
         {Case{3.0f, false}, Case{4.0f, false}, Case{4.01f, true}, Case{9.0f, true}}) {
        SCOPED_TRACE("apart " + std::to_string(c.apart));
        // A new engine for each case, so no hostage or agent state carries over from the last one.
        test::TestEngine t;
        t.live(R"({"objects": [{"name": "Player", "tag": "Player"},
            {"prefab": "hostage", "name": "Hostage", "position": [)" +
               std::to_string(c.apart) + R"(, 0, 0]}]})");
        // The second frame makes the choice. Many more frames would let the hostage at 4.01 walk
        // inside 4 units and go idle, which would spoil that case.
        t.frames(2);  // the first frame only finds the player
        engine::SceneObject& hostage = t.at("Hostage");
        EXPECT_EQ(hostage.getComponent<engine::NavMeshAgent>()->enabled(), c.walks);
        EXPECT_EQ(hostage.getComponentInChildren<engine::AnimationPlayer>()->current(),
                  c.walks ? "walk" : "idle");
    }
}

TEST_F(Hostage, TheRescueZoneMarksAHostageThatEntersAndUnmarksItWhenItLeaves) {
    // The zone lies between the player and the hostage's path to it.
    place({-10, 0, 14}, {-10, 0, 6}, {-10, 0, 0});
    engine::Log::clear();
    t.seconds(1.0);
    // One second is too short for the walk from z 14 to the zone round z 6, so the flag must still
    // be off.
    EXPECT_FALSE(TriggerHostage::isPicked);
    EXPECT_FALSE(marked());
    t.seconds(3.0);
    EXPECT_TRUE(TriggerHostage::isPicked)
        << "the hostage walked into the zone on its way to the player";
    EXPECT_TRUE(TriggerHostage::isPicked_hos);
    EXPECT_TRUE(marked());
    // Both lines are written once on entry, not again for each frame the hostage spends inside.
    EXPECT_EQ(engine::Log::count("Hosatge picked "), 1);
    EXPECT_EQ(engine::Log::count(" aloso Hosatge picked "), 1);

    // The player leads it out of the zone, south.
    hold(Key::S, true);
    // The player moves off to lower z, and the hostage, which follows once the gap passes 4, is
    // drawn out through the far side of the zone.
    t.seconds(4.0);
    hold(Key::S, false);
    t.seconds(3.0);
    EXPECT_FALSE(TriggerHostage::isPicked) << "leaving clears isPicked";
    EXPECT_TRUE(TriggerHostage::isPicked_hos) << "but not isPicked_hos";
    EXPECT_FALSE(marked());
    EXPECT_GE(engine::Log::count("Hosatge not picked "), 1);
}

TEST_F(Hostage, APlayerWalkingIntoTheZoneOnlyWritesTheFirstLine) {
    place({20, 0, 20}, {-10, 0, 4}, {-10, 0, 0});
    // A still hostage far off: this is about the player's body only.
    hostage().getComponent<engine::NavMeshAgent>()->speed = 0.0f;
    t.frames(1);
    engine::Log::clear();
    // The stand-in player has no body unless it blocks; give it one for the zone to notice.
    build({}, {-10, 0, 0}, 0.0f,
          nlohmann::json::array(
              {{{"prefab", "rescue_zone"}, {"name", "Zone"}, {"position", {-10, 0, 4}}}}));
    // Drops whatever was logged while the scene was built, so the counts below cover only the walk
    // into the zone.
    engine::Log::clear();
    hold(Key::W, true);
    t.seconds(1.5);
    hold(Key::W, false);
    EXPECT_EQ(engine::Log::count(" aloso Hosatge picked "), 1);
    // The line counted above contains this text, so the 0 holds only because count() compares
    // whole lines and not parts of them. The player's body alone sets neither this line nor
    // isPicked.
    EXPECT_EQ(engine::Log::count("Hosatge picked "), 0);
    EXPECT_FALSE(TriggerHostage::isPicked);
}

}  // namespace
