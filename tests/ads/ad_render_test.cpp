// The house ads as a player sees them, drawn offscreen over the front menu: a banner at the top,
// an interstitial with its close button, a rewarded video with its countdown. With
// AD_SCREENSHOTS=DIR the frames are also written there (docs/screenshots holds the last ones).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ads/RewardedVideos.h"
#include "ads/adsManager.h"
#include "platform/ads/ad_service.h"
#include "platform/window/window.h"
#include "support/gl_drivers.h"
#include "support/test_engine.h"

namespace {

struct Frame {
    std::vector<unsigned char> rgba;
    glm::ivec2 size{0, 0};
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size.x + x) * 4]; }
    // Pixels in the rectangle (top-left origin) close to the colour.
    int near(int x0, int y0, int x1, int y1, engine::Color c, int tolerance = 12) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = at(x, y);
                n += std::abs(p[0] - int(c.r * 255)) <= tolerance &&
                     std::abs(p[1] - int(c.g * 255)) <= tolerance &&
                     std::abs(p[2] - int(c.b * 255)) <= tolerance;
            }
        return n;
    }
};

class AdDrawing : public ::testing::Test {
protected:
    AdDrawing() {
        test::keepGlDriversLoaded();
        engine::AdSettings s = t->ads().settings();
        s.fillRate = 1.0;
        s.latencyMin = s.latencyMax = 0.1;
        t->ads().configure(s);
        t->scenes().readBuildList();
        t->scenes().loadNow("MainMenu");
        engine::WindowOptions options;
        options.offscreen = true;
        opened = window.open(options, t->runtime());
        t.seconds(0.5);
    }
    Frame draw(const char* name) {
        window.render(t->runtime(), 16.0f);
        Frame f;
        EXPECT_TRUE(window.readPixels(f.rgba, f.size));
        if (const char* dir = std::getenv("AD_SCREENSHOTS")) {
            EXPECT_TRUE(window.saveScreenshot(std::string(dir) + "/" + name + ".png"));
        }
        return f;
    }
    const engine::FullScreenAd& fullScreen() { return *t->ads().screen().fullScreen; }
    test::TestEngine t;
    engine::Window window;
    bool opened = false;
};

TEST_F(AdDrawing, ABannerAcrossTheTopOfTheFrontMenu) {
    ASSERT_TRUE(opened) << "no offscreen GL context (Mesa's EGL is installed by tools/setup.sh)";
    ASSERT_EQ(t->ads().screen().banners.size(), 1u);
    const engine::HouseAd& ad = *t->ads().screen().banners[0].ad;
    const Frame f = draw("ad-banner");
    // The standard banner spans x 416..864, y 0..70 from the top.
    EXPECT_GT(f.near(420, 4, 860, 66, ad.background), 440 * 62 / 3)
        << "the banner's own colour at the top";
    EXPECT_EQ(f.near(330, 200, 950, 300, ad.background), 0) << "and nowhere below it";
}

TEST_F(AdDrawing, AnInterstitialWithItsCloseButtonOnceItMayClose) {
    ASSERT_TRUE(opened);
    t.at("adds").getComponent<ads::adsManager>()->PellarKorvShow();
    t.frames(2);
    const engine::HouseAd& ad = *fullScreen().ad;
    const Frame waiting = draw("ad-interstitial-waiting");
    EXPECT_GT(waiting.near(240, 150, 1040, 560, ad.background), 100000)
        << "the ad's card fills the middle";
    // The close button: x 1166..1256, y 24..114 from the top; white cross lines when shown.
    const engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(waiting.near(1170, 28, 1252, 110, white, 30), 0) << "no close button before its wait";
    t.seconds(t->ads().settings().interstitialCloseAfter);
    ASSERT_TRUE(fullScreen().closable);
    const Frame closable = draw("ad-interstitial");
    EXPECT_GT(closable.near(1170, 28, 1252, 110, white, 30), 300) << "the close button shows";
}

TEST_F(AdDrawing, ARewardedVideoWithItsCountdownAndProgress) {
    ASSERT_TRUE(opened);
    t.at("Canvas/RewardedButton").getComponent<ads::RewardedVideos>()->ShowRewardedVideo();
    t.frames(2);
    ASSERT_EQ(fullScreen().format, engine::AdFormat::Rewarded);
    t.seconds(fullScreen().length / 3);
    EXPECT_EQ(fullScreen().countdownText(t->ads().now()), "Reward in 10");
    const Frame f = draw("ad-rewarded-countdown");
    const engine::Color accent = fullScreen().ad->accent;
    // The progress bar runs along the bottom of the card (y about 556..568 from the top), a
    // third of the way.
    const int filled = f.near(200, 550, 1080, 575, accent, 20);
    EXPECT_GT(filled, 0);
    EXPECT_LT(f.near(800, 550, 1080, 575, accent, 20), filled / 4) << "the bar is not yet full";
    EXPECT_GT(f.near(16, 20, 400, 70, {1, 1, 1, 1}, 40), 150) << "the countdown's text, top left";
}

}  // namespace
