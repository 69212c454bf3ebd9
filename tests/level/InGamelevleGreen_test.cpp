// The level controller's rules that scenarios cannot see: ad requests, start-up from stored values.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "level/InGamelevleGreen.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/npc/enemy_behaviour.h"
#include "platform/npc/player_health.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/play_scene.h"

namespace {

using level::InGamelevleGreen;

// Drives the level controller in a loaded play scene or a small one written in the test: calls its
// button methods, presses a key, empties the player's health or suspends the application, then
// reads what it left in the panels, clock, stored values and ad counts. The controller notices
// health, keys and deaths while frames run, so those tests step frames between cause and check;
// its button methods act at once. The enemy total and the death count are static, shared by all
// that runs in the process.
class LevelController : public test::PlayScene {
protected:
    // Looked up again at each call, since a test may load the scene more than once and the old
    // text object goes with the old scene.
    std::string levelText() { return t.at("Canvas/HUD/Level").getComponent<engine::Text>()->text; }
    engine::PlayerHealth& player() { return *t.at("Player").getComponent<engine::PlayerHealth>(); }
};

// Being at 0 health is a lasting state, so the controller needs a flag to turn it into one
// request; this follows the flag through being set, cleared and set again.
TEST_F(LevelController, TheInterstitialIsAskedOncePerGameOver) {
    load("Dry");
    test::AdRecorder& ads = addAds();
    t.frames(2);
    player().Damage(100);
    t.frames(30);
    EXPECT_EQ(ads.interstitials, 1) << "frames spent at 0 health ask once";
    // Game over stops scaled time, yet frames still run, which is why the controller can ask again
    // below.
    EXPECT_EQ(t->clock().timeScale(), 0.0f);

    // A pause clears the asked flag; the next frame at 0 health is a new game over.
    t.at("LevelController").getComponent<InGamelevleGreen>()->Pause_button();
    EXPECT_EQ(ads.videos, 1) << "pause asks for a video ad";
    t.frames(5);
    EXPECT_EQ(ads.interstitials, 2);
    // Health is still 0 and the flag is set again, so five more frames add nothing.
    t.frames(5);
    EXPECT_EQ(ads.interstitials, 2);
}

TEST_F(LevelController, RestartMenuAndNextLevelMakeTheirAdRequestsAndWorkWithoutAnAdController) {
    load("Dry");
    t->world().destroy(t.at("adds"));
    t.frames(1);
    auto& controller = *t.at("LevelController").getComponent<InGamelevleGreen>();
    controller.Pause_button();  // no "adds" object: skipped without error
    controller.Resume_Pause();
    // A warning would fail this too: anything above Info counts as a complaint about the absent
    // object.
    EXPECT_TRUE(
        std::none_of(engine::Log::lines().begin(), engine::Log::lines().end(),
                     [](const engine::LogLine& l) { return l.level != engine::LogLevel::Info; }));
    // The recorder arrives after the controller has already run without one, so the counts start
    // at 0, without the pause above, and show that a late ad controller is still found.
    test::AdRecorder& ads = addAds();
    controller.Next_LevelMode();
    EXPECT_EQ(ads.videos, 1);
    controller.Restrat_levelMode();
    EXPECT_EQ(ads.interstitials, 1);
}

TEST_F(LevelController, StoredLevelNumbersAndTheSoundSwitchAtStart) {
    struct Case {
        int stored;
        bool present;
        int expectedLevel;
    };
    // The case without a stored number has to come first: the stored values outlive the scene, and
    // each load leaves a level behind. -3 becomes -2, not 1, because one is added a single time
    // and the result is not raised to a minimum.
    for (const Case& c : {Case{0, false, 1}, Case{5, true, 5}, Case{-3, true, -2}}) {
        SCOPED_TRACE("stored currlevel1 " + std::to_string(c.stored));
        if (c.present) t->prefs().setInt("currlevel1", c.stored);
        load("Dry");
        t.frames(1);
        EXPECT_EQ(t->prefs().getInt("currlevel1"), c.expectedLevel)
            << "only 0 or less is raised, by one";
        EXPECT_EQ(levelText(), "LEVEL " + std::to_string(c.expectedLevel));
    }
    EXPECT_EQ(t->listener().volume(), 1.0f)
        << "once the switch is stored, play scenes set the volume to 1";
    // The switch is read as the scene starts, so the scene is loaded again for the new value to
    // count.
    t->prefs().setInt("AudioToggle", 0);
    load("Dry");
    t.frames(1);
    EXPECT_EQ(t->listener().volume(), 0.0f) << "a stored switch other than 1 mutes";
}

TEST_F(LevelController, TheNKeyAdvancesTheLevelAtOnceWithoutThePanels) {
    load("Dry");
    t.frames(1);
    // Down for one frame and then up for one: reading LEVEL 2 and not 3 shows that a press counts
    // once and the release does not count.
    t->input().setKey(engine::Key::N, true);
    t.frames(1);
    t->input().setKey(engine::Key::N, false);
    t.frames(1);
    EXPECT_EQ(levelText(), "LEVEL 2");
    // The total lives in the static and in the stored values, and the two must agree after the
    // advance.
    EXPECT_EQ(InGamelevleGreen::totalEnemies, 7);
    EXPECT_EQ(t->prefs().getInt("totalenemies"), 7);
    EXPECT_FALSE(t.at("Canvas/Cleared").activeInHierarchy());
    EXPECT_TRUE(engine::Log::contains("total enmeis 7"));
    EXPECT_FALSE(t->prefs().hasUnsavedChanges())
        << "the level advance is saved at once: a game killed in the next level keeps it";
}

TEST_F(LevelController, LevelNumbersAtTheTopOfTheRangeStayThere) {
    // Both numbers are stored before the load, because the controller takes them up at its start.
    // One more than INT_MAX overflows a signed int, which C++ leaves undefined, so the advance has
    // to stop at the top.
    t->prefs().setInt("currlevel1", INT_MAX);
    t->prefs().setInt("totalenemies", INT_MAX);
    load("Dry");
    t.frames(1);
    t->input().setKey(engine::Key::N, true);
    t.frames(1);
    t->input().setKey(engine::Key::N, false);
    t.frames(1);
    EXPECT_EQ(levelText(), "LEVEL 2147483647");
    EXPECT_EQ(t->prefs().getInt("currlevel1"), INT_MAX);
    EXPECT_EQ(InGamelevleGreen::totalEnemies, INT_MAX);
}

TEST_F(LevelController, EachPanelStepShowsAndHidesItsOwnLists) {
    // Objects named after the lists they sit in; all start shown but the dialogs and the pause.
    t.live(R"({"objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "PlayerHealth"}]},
        {"name": "On"}, {"name": "Off"}, {"name": "Pause", "active": false}, {"name": "OverOff"},
        {"name": "Over"}, {"name": "Cleared"},
        {"name": "Controller", "components": [{"type": "InGamelevleGreen", "clearedObjects": ["On"],
          "clearedObjectsoff": ["Off"], "PauseObjects": ["Pause"], "Dialog_Over": "Over",
          "Dialog_Oversoff": ["OverOff"], "Dialog_Cleared": "Cleared"}]}]})");
    // With no spawner the total would be 0 and equal the 0 deaths, which counts as a cleared
    // level; 6 keeps the two apart.
    InGamelevleGreen::totalEnemies = 6;  // no clear of its own while the steps run
    t.frames(1);
    auto& controller = *t.at("Controller").getComponent<InGamelevleGreen>();
    struct Case {
        const char* step;
        std::function<void()> run;
        std::vector<std::pair<const char*, bool>> shown;
    };
    // The steps share one scene and run in order, each starting from what the last one left. A
    // step lists the objects worth checking after it, not all of them.
    const Case cases[] = {
        {"start",
         [] {},
         {{"Over", false}, {"Cleared", false}, {"On", true}, {"Off", true}, {"Pause", false}}},
        {"cleared panel",
         [&] { controller.DelayGameCleare(); },
         {{"Cleared", true}, {"On", true}, {"Off", false}}},
        {"next level",
         [&] { controller.Next_LevelMode(); },
         {{"Cleared", false}, {"On", false}, {"Off", false}}},
        {"pause",
         [&] {
             // The next-level step left Off hidden; it is shown by hand so that pause can be seen
             // to leave it alone and resume to hide it.
             t.at("Off").setActive(true);
             controller.Pause_button();
         },
         {{"Pause", true}, {"Off", true}}},
        {"resume", [&] { controller.Resume_Pause(); }, {{"Pause", false}, {"Off", false}}},
        {"game over",
         [&] {
             // Health is set directly, without Damage, so it is the controller's own look at it in
             // the next frame that brings up the dialog.
             player().currentHealth = 0;
             t.frames(1);
         },
         {{"Over", true}, {"OverOff", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.run();
        for (const auto& [name, shown] : c.shown) EXPECT_EQ(t.at(name).activeSelf(), shown) << name;
    }
}

TEST_F(LevelController, GoingOutOfSightPausesOnlyALevelInPlayAndComingBackLeavesItPaused) {
    struct Case {
        const char* state;
        std::function<void(InGamelevleGreen&)> reach;
        bool pauses;
    };
    // The lambdas look up the player when they run, after the case's own load, and so reach the
    // player of the current scene.
    const Case cases[] = {
        {"in play", [](InGamelevleGreen&) {}, true},
        {"paused by its button", [](InGamelevleGreen& c) { c.Pause_button(); }, false},
        {"clear pending",
         [&](InGamelevleGreen&) {
             // Deaths equal to the total make the level count as won, but its panel comes after a
             // delay; one frame stops in between.
             engine::EnemyBehaviour::death_counter = InGamelevleGreen::totalEnemies;
             t.frames(1);
         },
         false},
        {"cleared", [](InGamelevleGreen& c) { c.DelayGameCleare(); }, false},
        {"game over",
         [&](InGamelevleGreen&) {
             player().currentHealth = 0;
             t.frames(1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        load("Dry");
        test::AdRecorder& ads = addAds();
        t.frames(2);
        auto& controller = *t.at("LevelController").getComponent<InGamelevleGreen>();
        c.reach(controller);
        // Taken after the state is reached, because the states differ: paused by its button, the
        // panel is already up, the scale is 0 and one video has been asked for, and a second pause
        // would make it two.
        const bool pauseShown = t.at("Canvas/Pause").activeInHierarchy();
        const float scale = t->clock().timeScale();
        const int videos = ads.videos;

        // No frame runs before the checks, so the pause has to happen within this call.
        t->application().setSuspended(true);
        if (c.pauses) {
            EXPECT_TRUE(t.at("Canvas/Pause").activeInHierarchy()) << "as its pause button does";
            EXPECT_EQ(t->clock().timeScale(), 0.0f);
            EXPECT_TRUE(InGamelevleGreen::isGameStopped);
            EXPECT_EQ(ads.videos, videos + 1) << "the pause button's video request comes with it";
        } else {
            EXPECT_EQ(t.at("Canvas/Pause").activeInHierarchy(), pauseShown) << "left as it was";
            EXPECT_EQ(t->clock().timeScale(), scale);
            EXPECT_EQ(ads.videos, videos);
        }
        // Back in sight, the fight does not go on by itself: only RESUME does that.
        t->application().setSuspended(false);
        // A few frames give the controller the chance to resume by itself, which it must not do.
        t.frames(3);
        if (c.pauses) {
            EXPECT_TRUE(t.at("Canvas/Pause").activeInHierarchy());
            EXPECT_EQ(t->clock().timeScale(), 0.0f);
        }
    }
}

TEST_F(LevelController, APlaySceneWithoutASpawnerIsClearedTwoSecondsAfterItStarts) {
    t.live(R"({"objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "PlayerHealth"}]},
        {"name": "Done", "active": false},
        {"name": "Controller", "components": [{"type": "InGamelevleGreen", "Dialog_Cleared": "Done"}]}]})");
    // The two waits bracket the two seconds: at 60 frames a second, 117 frames are too few and 123
    // are enough.
    t.seconds(1.95);
    EXPECT_FALSE(t.at("Done").activeInHierarchy());
    t.seconds(0.1);
    EXPECT_TRUE(t.at("Done").activeInHierarchy())
        << "0 deaths equal a total of 0 on a fresh process";
    EXPECT_EQ(t->clock().timeScale(), 0.0f);
}

}  // namespace
