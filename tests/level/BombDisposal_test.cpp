// The bomb-disposal mission's rules that a scenario sees only one level at a time: the level's
// time and bombs by level number, the spots the bombs go to, a scene's bad values, and the timer
// handing from one bomb to the next at the same moment of the level.
#include <gtest/gtest.h>

#include "level/Bomb.h"
#include "level/BombDisposal.h"
#include "level/DisplayTimer.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/fps/fps_player.h"
#include "support/play_scene.h"

namespace {

using level::Bomb;
using level::BombDisposal;
using level::DisplayTimer;

class BombMission : public ::testing::Test {
protected:
    BombMission() {
        test::resetProcessWideState();
        // The timer stops for a player about to die; this one is well.
        engine::FPSPlayer::curr_health = 100.0f;
    }
    ~BombMission() override { engine::FPSPlayer::curr_health = 0.0f; }

    // Two spots, a bomb template without a charge, the timer and the mission with `fields`.
    void build(const std::string& fields) {
        t->prefs().setInt("currlevel1", 1);
        t.live(R"json({"objects": [
            {"name": "Sites", "children": [{"name": "A", "position": [5, 0, 0]},
                                          {"name": "B", "position": [-5, 0, 0]}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                               {"type": "DisplayTimer", "timer": "Canvas/Timer"}]}]},
            {"name": "Mission", "components": [{"type": "BombDisposal", "sites": "Sites",
              "bomb": "template:Bomb", "timer": "Canvas/Timer")json" +
               fields + R"json(}]}],
            "templates": [{"name": "Bomb", "components": [{"type": "Bomb"}]}]})json");
    }
    BombDisposal& mission() { return *t.at("Mission").getComponent<BombDisposal>(); }
    bool exploded(const std::string& bomb) {
        return t.at(bomb).getComponent<Bomb>()->state() == Bomb::State::Exploded;
    }
    // Frames until the bomb goes off, at 60 a second; -1 if it has not within `limit` seconds.
    double secondsUntilBlast(const std::string& bomb, double limit) {
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0); ++frame) {
            t.frames(1);
            if (exploded(bomb)) return frame / 60.0;
        }
        return -1.0;
    }
    test::TestEngine t;
};

TEST_F(BombMission, TheLevelNumberSetsTheTimeAndTheBombs) {
    build("");
    struct Case {
        int level;
        float seconds;
        int bombs;
    };
    for (const Case& c : {Case{1, 120, 1}, Case{2, 110, 1}, Case{3, 100, 2}, Case{7, 60, 2},
                          Case{12, 60, 2}, Case{0, 120, 1}, Case{-5, 120, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(mission().secondsForLevel(c.level), c.seconds)
            << "10 s less a level, 1:00 at least";
        EXPECT_EQ(mission().bombsForLevel(c.level), c.bombs) << "a second bomb from level 3";
    }
}

TEST_F(BombMission, EachLevelMovesTheBombsOnAndTwoNeverShareASpot) {
    struct Case {
        int level;
        int k;
        size_t sites;
        size_t spot;
    };
    for (const Case& c :
         {Case{1, 0, 4, 0}, Case{1, 1, 4, 2}, Case{2, 0, 4, 1}, Case{2, 1, 4, 3}, Case{5, 0, 4, 0},
          Case{4, 1, 3, 1}, Case{3, 1, 2, 1}, Case{9, 1, 1, 0}, Case{-2, 0, 3, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", bomb " + std::to_string(c.k) + " of " +
                     std::to_string(c.sites) + " spots");
        EXPECT_EQ(BombDisposal::siteFor(c.level, c.k, c.sites), c.spot);
    }
}

TEST_F(BombMission, ABadSceneValueIsToldAndPutRight) {
    engine::Log::clear();
    build(R"(, "floorSeconds": 0, "firstLevelSeconds": 0.5, "defuseSeconds": -1)");
    EXPECT_EQ(mission().floorSeconds, 1.0f);
    EXPECT_EQ(mission().firstLevelSeconds, 1.0f) << "never under the floor";
    EXPECT_EQ(mission().defuseSeconds, 0.1f);
    int errors = 0;
    for (const engine::LogLine& l : engine::Log::lines())
        if (l.level == engine::LogLevel::Error && l.text.find("BombDisposal on 'Mission'") == 0)
            ++errors;
    EXPECT_EQ(errors, 3) << "one line per value put right";
}

TEST_F(BombMission, TheBombGoesOffWhenTheTimerShowsNoTimeLeft) {
    build(R"(, "firstLevelSeconds": 3, "floorSeconds": 1)");
    t.frames(1);  // armed at the end of the first frame
    const double blast = secondsUntilBlast("Bomb1", 5.0);
    EXPECT_NEAR(blast, 3.0, 0.07) << "the timer counts the three seconds it was given";
    EXPECT_EQ(DisplayTimer::minutes, 0.0f);
    EXPECT_EQ(DisplayTimer::seconds, 0.0f);
}

TEST_F(BombMission, ADefusedFirstBombHandsTheTimerToTheSecondAtTheSameMoment) {
    build(R"(, "firstLevelSeconds": 3, "floorSeconds": 1, "secondBombFromLevel": 1,
              "secondBombExtraSeconds": 2)");
    t.frames(1);
    t.seconds(1.0);
    t.at("Bomb1").getComponent<Bomb>()->Defuse();
    // Five seconds from the arming, one of them gone.
    const double blast = secondsUntilBlast("Bomb2", 6.0);
    EXPECT_NEAR(blast, 4.0, 0.1);
    EXPECT_FALSE(exploded("Bomb1"));
}

}  // namespace
