// The ad controller's two requests, the interstitial it keeps loaded, banners and link buttons,
// with the networks forced; and the game held while a full-screen ad shows.
#include <gtest/gtest.h>

#include "ads/AdsScript.h"
#include "ads/bannerAd.h"
#include "platform/audio/audio_output.h"
#include "support/ad_scene.h"

namespace {

class AdController : public test::AdScene {
protected:
    // An interstitial loaded and, unless told otherwise, the video network's default placement.
    void start(bool videoFills = true) {
        t.live(R"({"objects": [{"prefab": "adds"}]})");
        t.seconds(0.5);
        ASSERT_TRUE(manager().interstitial && manager().interstitial->isLoaded());
        if (!videoFills) {
            // The placement was loaded at start; show and skip it while nothing refills.
            force([](engine::AdSettings& s) { s.fillRate = 0.0; });
            // Goes to the network directly, leaving the controller's loaded interstitial
            // untouched. The fill rate is already 0 here, so the placement stays empty once this
            // video is used up. Tests that pass false therefore begin with one video show already
            // counted.
            ads().video().show();
            t.seconds(ads().settings().videoSkipAfter + 0.1);
            ads().pressSkip();
            t.frames(2);
            ASSERT_FALSE(ads().video().isReady());
        }
    }
    // The rewarded network also creates the interstitials, so its load counter is the one to
    // watch. Tests compare it with an earlier reading, because loading the scene has already added
    // to it.
    int interstitialLoads() { return ads().rewarded().loadsRequested(); }
};

TEST_F(AdController, TheInterstitialRequestShowsTheLoadedInterstitialAndRequestsTheNextAtOnce) {
    start();
    const int loads = interstitialLoads();
    manager().PellarKorvShow();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->format, engine::AdFormat::Interstitial);
    // Checked while the first interstitial is still on screen, which shows that the next request
    // does not wait for the close.
    EXPECT_EQ(interstitialLoads(), loads + 1)
        << "the next interstitial is requested as this one shows";
    EXPECT_EQ(ads().video().showsRequested(), 0) << "the video network is not asked";
}

TEST_F(AdController, TheInterstitialRequestFallsBackToTheVideoNetworkOrDoesNothing) {
    start();
    // As after a failed load: an interstitial that is not loaded.
    force([](engine::AdSettings& s) { s.fillRate = 0.0; });
    // Swaps the loaded interstitial for one that cannot fill, while the video loaded during
    // start() stays ready. The load count is read only after this line, so creating the
    // replacement cannot be mistaken for a request made by the controller.
    manager().interstitial = engine::subsystem<engine::RewardedAdNetwork>().createInterstitial("x");
    const int loads = interstitialLoads();
    manager().PellarKorvShow();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->network, engine::AdNetworkKind::Video);
    EXPECT_EQ(onScreen()->placement, "video");
    EXPECT_EQ(interstitialLoads(), loads) << "no new interstitial request on the video path";
}

TEST_F(AdController, WithNeitherSourceReadyNothingHappensAndNothingIsRequested) {
    start(/*videoFills=*/false);
    manager().interstitial = engine::subsystem<engine::RewardedAdNetwork>().createInterstitial("x");
    const int loads = interstitialLoads();
    // Compared with a reading and not with 0, since start(false) has itself shown one video.
    const int shows = ads().video().showsRequested();
    manager().PellarKorvShow();
    manager().KorvJust();
    t.frames(2);
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_EQ(interstitialLoads(), loads);
    EXPECT_EQ(ads().video().showsRequested(), shows);
}

// The interstitial is the only ad available here, so a fallback to it would put something on
// screen. Nothing opens, and the interstitial is still loaded and ready for its own request.
TEST_F(AdController, TheVideoAdRequestNeverUsesTheInterstitial) {
    start(/*videoFills=*/false);
    ASSERT_TRUE(manager().interstitial->isLoaded());
    manager().KorvJust();
    t.frames(2);
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_TRUE(manager().interstitial->isLoaded());
}

// ShowInterstial uses up the loaded interstitial without requesting another, unlike
// PellarKorvShow. The second call therefore finds nothing to show, and a later PellarKorvShow
// falls through to the video network.
TEST_F(AdController, ShowInterstialTwiceShowsOnceAndRequestsNothing) {
    start();
    const int loads = interstitialLoads();
    manager().ShowInterstial();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    untilClosable();
    closeAd();
    manager().ShowInterstial();
    t.frames(2);
    EXPECT_EQ(onScreen(), nullptr);
    EXPECT_EQ(interstitialLoads(), loads);
    // From now on only the video network serves the interstitial request.
    manager().PellarKorvShow();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr);
    EXPECT_EQ(onScreen()->network, engine::AdNetworkKind::Video);
}

TEST_F(AdController, TheInterstitialCloseButtonComesAfterItsWaitAndOnlyThenCloses) {
    start();
    manager().PellarKorvShow();
    t.frames(2);
    // Stops half a second short of the wait, so the early close must be ignored. The 0.6 seconds
    // further down then carry the ad about 0.1 past the wait, where the same close works.
    t.seconds(ads().settings().interstitialCloseAfter - 0.5);
    EXPECT_FALSE(onScreen()->closable);
    ads().pressClose();
    t.frames(2);
    ASSERT_NE(onScreen(), nullptr) << "a close before the button shows does nothing";
    t.seconds(0.6);
    EXPECT_TRUE(onScreen()->closable);
    closeAd();
    EXPECT_EQ(onScreen(), nullptr);
}

TEST_F(AdController, AFullScreenAdHoldsGameTimeAndSoundAndTheGameGoesOnWhereItWas) {
    struct Recorder : engine::SilentAudioOutput {
        std::vector<bool> pauses;
        void setPaused(bool p) override { pauses.push_back(p); }
    };
    auto output = std::make_unique<Recorder>();
    // Taken before the move, because the engine owns the recorder afterwards and the unique_ptr
    // here is left empty. The reference stays usable only while the engine keeps this output.
    Recorder& sound = *output;
    t->setAudioOutput(std::move(output));
    start();
    // A scale other than 1 shows that the hold is separate from the time scale: the clock stands
    // still behind the ad, yet the scale still reads 0.5.
    t->clock().setTimeScale(0.5f);
    manager().PellarKorvShow();
    t.frames(2);
    const double before = t->clock().time();
    t.seconds(3);
    EXPECT_EQ(t->clock().time(), before) << "no game time passes behind the ad";
    EXPECT_EQ(t->clock().timeScale(), 0.5f) << "the game's own time scale is kept";
    t->clock().setTimeScale(1.0f);  // a new scene starting behind the ad sets its own
    untilClosable();
    closeAd();
    t.seconds(1);
    // One second at the new scale of 1.0 adds about 1.0 of game time. Had the old 0.5 been put
    // back on closing, it would add only about 0.5 and miss the 0.05 tolerance.
    EXPECT_NEAR(t->clock().time() - before, 1.0, 0.05)
        << "time runs again, at the scale the game last set";
    // Exactly one pause and one resume are expected, so repeating the call on every frame of the
    // ad would fail here.
    EXPECT_EQ(sound.pauses, (std::vector<bool>{true, false}));
}

TEST_F(AdController, TheAdTakesThePointerSoTheGamesButtonsGetNothing) {
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger on the touch screen" : "the mouse");
        // The button covers the whole 1280 by 720 screen and itself calls ShowInterstial, so any
        // tap that got past the ad would reach it.
        t.live(R"({"objects": [{"prefab": "adds"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Big", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "adds", "call": "adsManager.ShowInterstial"}]}]}]}]})");
        t.seconds(0.5);
        auto tap = [&](glm::vec2 at) {
            if (finger) {
                // Press and release are both set before a frame runs, so a touch shorter than one
                // frame has to count as a tap. The mouse branch instead holds its button down for
                // a frame.
                t->input().setTouch(1, at, true);
                t->input().setTouch(1, at, false);
                t.frames(3);
                return;
            }
            t->input().setMousePosition(at);
            t->input().setMouseButton(0, true);
            t.frames(1);
            t->input().setMouseButton(0, false);
            t.frames(2);
        };
        tap({640, 360});
        ASSERT_NE(onScreen(), nullptr) << "the game's button showed the interstitial";
        // Read after the first tap has opened the ad. A second tap at the same point must leave
        // the count alone, even if a further show request would have put nothing new on screen.
        const int shows = ads().rewarded().showsRequested();
        tap({640, 360});
        EXPECT_EQ(ads().rewarded().showsRequested(), shows) << "the game's button is under the ad";
        untilClosable();
        // Takes the close button's place from the ad layout for this screen size, so the test
        // follows the layout if the button moves.
        const engine::AdScreenLayout layout = engine::AdScreenLayout::forScreen({1280, 720});
        tap(layout.close.center());
        EXPECT_EQ(onScreen(), nullptr) << "a tap on the close button closes the ad";
    }
}

TEST_F(AdController, AMinimumIntervalKeepsInterstitialsApartWhenConfigured) {
    force([](engine::AdSettings& s) { s.minInterstitialInterval = 30; });
    start();
    manager().PellarKorvShow();
    t.frames(2);
    untilClosable();
    closeAd();
    t.seconds(1);
    manager().PellarKorvShow();
    // The interval holds back the video request as well, and PellarKorvShow does not get round it
    // by falling back to a video.
    manager().KorvJust();
    t.frames(2);
    EXPECT_EQ(onScreen(), nullptr) << "too soon after the last one";
    // With the second already waited, more than the 30 seconds have passed since the close, so the
    // same request is let through.
    t.seconds(30);
    manager().PellarKorvShow();
    t.frames(2);
    EXPECT_NE(onScreen(), nullptr);
}

TEST_F(AdController, ABannerShowsAtTheTopOnceLoadedAndGoesWhenDestroyedOrWithItsScene) {
    t.live(R"({"objects": [{"prefab": "banner"}]})");
    t.frames(2);
    EXPECT_TRUE(ads().screen().banners.empty()) << "not before it has loaded";
    t.seconds(0.5);
    ASSERT_EQ(ads().screen().banners.size(), 1u);
    EXPECT_EQ(ads().screen().banners[0].ad->format, engine::AdFormat::Banner);
    auto& banner = *t.at("Banner").getComponent<ads::bannerAd>();
    EXPECT_EQ(banner.bannerView->position(), engine::BannerPosition::Top);
    // No frame runs between this call and the check, so the banner must leave the screen within
    // the call itself. The scene change further down is checked in the same way.
    banner.DestroyBannerAd();
    EXPECT_TRUE(ads().screen().banners.empty());
    t.live(R"({"objects": [{"prefab": "banner"}]})");
    t.seconds(0.5);
    ASSERT_EQ(ads().screen().banners.size(), 1u);
    t.live(R"({"objects": []})");
    EXPECT_TRUE(ads().screen().banners.empty()) << "the banner goes with its scene";
}

// Both links go through the same call, but only the https one reaches openedLinks. Comparing the
// whole list also catches a link opened twice.
TEST_F(AdController, LinkButtonsOpenWebLinksOnly) {
    t.live(R"({"objects": [{"name": "Links", "components": [{"type": "AdsScript"}]}]})");
    auto& links = *t.at("Links").getComponent<ads::AdsScript>();
    links.InsertGameLink("https://example.com/more-games");
    links.InsertGameLink("file:///etc/passwd");
    EXPECT_EQ(t.openedLinks, (std::vector<std::string>{"https://example.com/more-games"}));
}

}  // namespace
