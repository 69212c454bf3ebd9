// The ad requests of a real play scene and of a loading screen reach the ad controller on "adds"
// and show what it decides, with both networks forced to fill.
#include <gtest/gtest.h>

#include <functional>

#include "ads/adsManager.h"
#include "level/InGamelevleGreen.h"
#include "platform/ads/ad_service.h"
#include "platform/npc/player_health.h"
#include "state/LevelLoader.h"
#include "support/play_scene.h"

namespace {

using level::InGamelevleGreen;

// The constructor sets the networks before any scene loads, since a scene's ad controller starts
// loading as soon as it runs. Equal minimum and maximum latency makes each load take 0.1 seconds,
// and a fill rate of 1 makes it succeed.
class PlaySceneAds : public test::PlayScene {
protected:
    PlaySceneAds() {
        // Works on a copy of the current settings, so the values not named here stay as they were;
        // nothing changes until configure() is called.
        engine::AdSettings s = t->ads().settings();
        s.fillRate = 1.0;
        s.latencyMin = s.latencyMax = 0.1;
        t->ads().configure(s);
    }
    void play(const std::string& scene) {
        load(scene);
        // Five times the fixed latency of 0.1, so a request made right after play() finds its ad
        // loaded.
        t.seconds(0.5);  // the controller's interstitial and the video placements have loaded
    }
    InGamelevleGreen& controller() {
        return *t.at("LevelController").getComponent<InGamelevleGreen>();
    }
    // Null when no full-screen ad is up. The pointer leads into the ad service's own state, so
    // fetch it again after running frames instead of keeping it.
    const engine::FullScreenAd* onScreen() {
        const auto& f = t->ads().screen().fullScreen;
        return f ? &*f : nullptr;
    }
};

struct Request {
    const char* name;
    // Receives the controller of the scene just loaded, so a case holds no pointer of its own into
    // a scene.
    std::function<void(InGamelevleGreen&)> press;
    engine::AdFormat shows;
};

class EveryRequest : public PlaySceneAds, public ::testing::WithParamInterface<Request> {};

// Each case loads its own scene and presses one button, so both kinds of ad are ready and the
// format shown reflects the controller's choice, not what happened to be loaded.
TEST_P(EveryRequest, ShowsWhatTheControllerChooses) {
    const Request& r = GetParam();
    play("Dry");
    r.press(controller());
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr) << r.name << " showed no ad";
    EXPECT_EQ(onScreen()->format, r.shows);
}

// Pause and next level lead to a video, restart and menu to an interstitial. A new button that
// asks for an ad needs its own entry here.
INSTANTIATE_TEST_SUITE_P(
    PlayButtons, EveryRequest,
    ::testing::Values(
        Request{"pause", [](InGamelevleGreen& c) { c.Pause_button(); }, engine::AdFormat::Video},
        Request{"next_level", [](InGamelevleGreen& c) { c.Next_LevelMode(); },
                engine::AdFormat::Video},
        Request{"restart", [](InGamelevleGreen& c) { c.Restrat_levelMode(); },
                engine::AdFormat::Interstitial},
        Request{"menu", [](InGamelevleGreen& c) { c.Menu(); }, engine::AdFormat::Interstitial}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneAds, GameOverAsksForOneInterstitialHoweverLongItLasts) {
    play("Dry");
    t.at("Player").getComponent<engine::PlayerHealth>()->Damage(1000);
    // Many frames pass at 0 health before the count is read, so a request repeated on each frame
    // would give more than 1.
    t.seconds(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->format, engine::AdFormat::Interstitial);
    EXPECT_EQ(t->ads().rewarded().showsRequested(), 1);
    t->ads().waitForWorkers();
    // An interstitial ignores a close until its button has appeared, so the wait has to come
    // before pressClose().
    t.seconds(6);
    t->ads().pressClose();
    t.seconds(2);
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_EQ(t->ads().rewarded().showsRequested(), 1)
        << "frames spent at 0 health after the ad ask nothing";
    EXPECT_EQ(t->ads().video().showsRequested(), 0);
}

TEST_F(PlaySceneAds, RestartReloadsTheSceneBehindTheAdAndTheNewSceneStartsWhenItCloses) {
    play("Dry");
    controller().Restrat_levelMode();
    t.seconds(1);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(t->scenes().activeSceneName(), "Dry");
    // The exact comparison below works because the held clock does not advance at all, while
    // t.seconds() goes on running frames.
    const double held = t->clock().time();
    t.seconds(5);
    EXPECT_EQ(t->clock().time(), held) << "the game stays paused behind the interstitial";
    t->ads().pressClose();
    t.seconds(1);
    EXPECT_EQ(onScreen(), nullptr);
    // Together with the time scale below, this shows that the reloaded scene really runs and was
    // not left paused by the ad or by the scene it replaced.
    EXPECT_GT(t->clock().time(), held);
    EXPECT_EQ(t->clock().timeScale(), 1.0f);
    EXPECT_NE(t->world().find("adds"), nullptr) << "the reloaded scene has its own ad controller";
}

TEST_F(PlaySceneAds, TheFirstPersonLookLetsGoOfThePointerWhileAnAdShowsSoItsCloseCanBeClicked) {
    play("Dry");
    // Checked first so that the release during the ad is a real change, not a pointer that was
    // never held.
    EXPECT_TRUE(t->input().cursorLocked()) << "the look holds the pointer in play";
    controller().Restrat_levelMode();
    t.seconds(1);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_FALSE(t->input().cursorLocked());
    t->ads().waitForWorkers();
    t.seconds(5);
    t->ads().pressClose();
    t.seconds(1);
    ASSERT_EQ(onScreen(), nullptr);
    EXPECT_TRUE(t->input().cursorLocked()) << "and takes it again when the game goes on";
}

TEST_F(PlaySceneAds, TheLoadingScreenOfALevelSelectorAsksForTheInterstitial) {
    play("LevelSelector 1");
    // The ad must be up within two frames of asking for the load, while the loading screen is
    // still there.
    t.at("Loader").getComponent<state::LevelLoader>()->laod_scen(7);
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->format, engine::AdFormat::Interstitial);
}

TEST(EveryPlayAndLoadingScene, HoldsOneAdController) {
    test::TestEngine t;
    t->scenes().readBuildList();
    // Counts the scenes really examined, so the test cannot pass by skipping every scene; at least
    // 11 are expected.
    int checked = 0;
    for (const std::string& name : t->scenes().buildList()) {
        t->scenes().loadNow(name);
        t.frames(1);
        const engine::Scene& scene = *t->world().activeScene();
        // Only scenes with a level controller or a loader make ad requests that need a controller,
        // so the others are passed over and not counted.
        if (!t->world().find("LevelController") && !t->world().find("Loader")) continue;
        SCOPED_TRACE(name);
        int controllers = 0;
        // Only root objects with both the name "adds" and the component count. One nested under
        // another object is not found, and a root without the component adds 0.
        for (engine::ObjectId id : scene.roots())
            if (engine::SceneObject* o = t->world().object(id); o && o->name() == "adds")
                controllers += o->getComponent<ads::adsManager>() ? 1 : 0;
        EXPECT_EQ(controllers, 1);
        ++checked;
    }
    // The weapon carousel has no loading screen of its own (its loads show no progress).
    EXPECT_GE(checked, 11)
        << "the maps, the mission-mode scenes and every scene with a loading screen";
}

}  // namespace
